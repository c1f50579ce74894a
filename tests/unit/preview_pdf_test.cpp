// The whole path of a user: Dobbrin prints the sample letter with Epson codes into a file,
// platen-preview draws it as PDF and PNG, and pdftotext reads the letter's text back in order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path Samples = fs::path(__FILE__).parent_path().parent_path().parent_path() / "samples";

fs::path ProgramDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin"; }

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The characters that are not blanks: how a PDF's text extraction spaces words is its own.
std::string Ink(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f' && c != '\t') out += c;
    return out;
}

// The letter as printed: Dobbrin's markers gone ("\+BO", "\-IT", "\+LE/008", the "\+HE/" before
// the header's text) and "\\" a single backslash.
std::string PrintedText(const std::string& letter) {
    std::string text = std::regex_replace(letter, std::regex(R"(\\[+-][A-Z]{2}(/[0-9]+|/)?)"), "");
    return std::regex_replace(text, std::regex(R"(\\\\)"), "\\");
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

class PreviewPdf : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/platen-preview-pdf-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        for (const char* name : {"letter.txt", "epson.dat"}) fs::copy_file(Samples / name, dir / name);
        ASSERT_EQ(Shell("command -v pdftotext >/dev/null"), 0)
            << "pdftotext (poppler-utils) is needed: scripts/install-deps installs it";
        const std::string dobbrin = (ProgramDir() / "dobbrin").string();
        ASSERT_EQ(Shell("cd '" + dir.string() + "' && PLATEN_LPT1=letter.prn '" + dobbrin +
                        "' letter.txt LPT1 /D epson /B </dev/null >/dev/null"),
                  0)
            << "dobbrin could not print the sample letter";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PreviewPdf, TheLetterComesBackInOrder) {
    const std::string preview = (ProgramDir() / "platen-preview").string();
    ASSERT_EQ(Shell("cd '" + dir.string() + "' && '" + preview +
                    "' --pdf letter.pdf --png . letter.prn </dev/null >summary.txt"),
              0);
    ASSERT_EQ(Shell("cd '" + dir.string() + "' && pdftotext letter.pdf letter.out"), 0);
    EXPECT_EQ(Ink(Read(dir / "letter.out")), Ink(PrintedText(Read(dir / "letter.txt"))));
    EXPECT_EQ(Read(dir / "letter.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(Read(dir / "page-001.png").substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists(dir / "page-002.png"));
    const std::string summary = Read(dir / "summary.txt");
    EXPECT_NE(summary.find("page 1: "), std::string::npos) << summary;
    EXPECT_NE(summary.find("unknown codes: 0\nwrote letter.pdf (1 page)\n"), std::string::npos) << summary;
}

TEST_F(PreviewPdf, AnA4SheetIsA4) {
    const std::string preview = (ProgramDir() / "platen-preview").string();
    ASSERT_EQ(Shell("cd '" + dir.string() + "' && '" + preview +
                    "' --paper a4 --pdf a4.pdf letter.prn </dev/null >/dev/null && pdfinfo a4.pdf >info.txt"),
              0);
    EXPECT_NE(Read(dir / "info.txt").find("595.28 x 841.89 pts (A4)"), std::string::npos)
        << Read(dir / "info.txt");
}

} // namespace
