// The two sample letters drawn as PNG pages match the recorded images within a small tolerance
// (font rasterisers differ a little from one version to the next). UPDATE_GOLDEN=1 records them
// again: look at each recorded image before committing it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "preview/cairo_pages.h"
#include "preview/escp_interpreter.h"
#include "preview/pcl_interpreter.h"
#include "preview/png_pixels.h"

namespace {

namespace fs = std::filesystem;

const fs::path Tests = fs::path(__FILE__).parent_path().parent_path();

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Keep(void* context, preview::Page&& page) {
    static_cast<std::vector<preview::Page>*>(context)->push_back(std::move(page));
}

std::vector<preview::Page> Interpret(const std::string& bytes, bool pcl) {
    std::vector<preview::Page> pages;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (pcl) {
        auto printer = std::make_unique<preview::PclPrinter>();
        StartPcl(*printer, {&pages, Keep});
        FeedPcl(*printer, data, bytes.size());
        FinishPcl(*printer);
    } else {
        auto printer = std::make_unique<preview::EscpPrinter>();
        StartEscp(*printer, {&pages, Keep});
        FeedEscp(*printer, data, bytes.size());
        FinishEscp(*printer);
    }
    return pages;
}

struct Sample {
    const char* caseName; // the golden case whose printer file is drawn
    bool pcl;
    const char* image;
};

TEST(PreviewPng, SampleLettersLookAsRecorded) {
    char pattern[] = "/tmp/platen-preview-png-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const bool update = std::getenv("UPDATE_GOLDEN") && std::string(std::getenv("UPDATE_GOLDEN")) == "1";
    for (const Sample& sample : {Sample{"epson_letter_terminal", false, "epson_letter.png"},
                                 Sample{"laserjet_letter_guessed", true, "laserjet_letter.png"}}) {
        const auto pages =
            Interpret(Read(Tests / "golden" / "platen-preview" / sample.caseName / "files" / "letter.prn"), sample.pcl);
        ASSERT_EQ(pages.size(), 1u) << sample.image;
        std::string error;
        ASSERT_TRUE(preview::WritePngPage(dir.string(), pages[0], preview::Paper::Letter, error)) << error;
        const fs::path drawn = dir / "page-001.png", recorded = Tests / "unit" / "fixtures" / "preview" / sample.image;
        if (update) fs::copy_file(drawn, recorded, fs::copy_options::overwrite_existing);
        const auto mine = preview::ReadPngPixels(drawn.string());
        const auto theirs = preview::ReadPngPixels(recorded.string());
        ASSERT_TRUE(mine && theirs) << "cannot read " << drawn << " or " << recorded;
        EXPECT_EQ(mine->width, 816); // Letter at 96 dots to the inch
        EXPECT_EQ(mine->height, 1056);
        // A few hundred pixels of the edges of letters may come out a shade apart; a moved or
        // missing word is thousands.
        EXPECT_LE(preview::PixelsApart(*mine, *theirs, 64), 400u) << sample.image;
        fs::remove(drawn);
    }
    fs::remove_all(dir);
}

TEST(PreviewPng, AMovedWordIsSeen) {
    const auto pages = Interpret("Dear Mr Smith,\r\n", false);
    const auto moved = Interpret(" Dear Mr Smith,\r\n", false);
    char pattern[] = "/tmp/platen-preview-png-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string a = std::string(pattern) + "/a", b = std::string(pattern) + "/b";
    fs::create_directory(a);
    fs::create_directory(b);
    std::string error;
    ASSERT_TRUE(preview::WritePngPage(a, pages[0], preview::Paper::Letter, error)) << error;
    ASSERT_TRUE(preview::WritePngPage(b, moved[0], preview::Paper::Letter, error)) << error;
    const auto left = preview::ReadPngPixels(a + "/page-001.png"), right = preview::ReadPngPixels(b + "/page-001.png");
    ASSERT_TRUE(left && right);
    EXPECT_GT(preview::PixelsApart(*left, *right, 64), 400u);
    fs::remove_all(pattern);
}

} // namespace
