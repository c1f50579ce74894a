// The PCL 5 interpreter: byte strings and the runs, bands, pages and unknown codes they give.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "preview/pcl_interpreter.h"

namespace {

using namespace std::string_literals;
using preview::Page;
using preview::PclPrinter;

void Keep(void* context, Page&& page) {
    static_cast<std::vector<Page>*>(context)->push_back(std::move(page));
}

// A run as "page:baseline:x-from-the-logical-page's-left cpi height flags 'text'".
std::string Describe(const Page& page, const preview::TextRun& run) {
    char head[96];
    // The baseline is printed as it stands, but originX is taken off x, so a landscape line still
    // starts at 0 although its logical page sits elsewhere on the sheet. Four digits let a pitch
    // of 16.67 show in full.
    std::snprintf(head, sizeof head, "%d:%g:%g %.4g", page.number, run.y, run.x - page.originX,
                  run.style.cpi);
    std::string out = head;
    // A height of 12 points is left out to keep the usual case short; the cast drops fractions, so
    // 8.5 would read as 8pt.
    if (run.style.heightPoints != 12) out += " " + std::to_string(int(run.style.heightPoints)) + "pt";
    std::string flags;
    if (run.style.bold) flags += 'B';
    if (run.style.italic) flags += 'I';
    if (run.style.underline) flags += 'U';
    if (run.style.proportional) flags += 'P';
    if (!flags.empty()) out += " " + flags;
    return out + " '" + run.text + "'";
}

struct Interpreted {
    std::vector<Page> pages;
    PclPrinter printer;
};

// Fed whole and one byte at a time: a sequence split between blocks must read the same.
std::vector<std::string> Runs(const std::string& bytes, Interpreted* keep = nullptr) {
    std::vector<std::string> whole, split;
    for (int pass = 0; pass < 2; ++pass) {
        auto result = std::make_unique<Interpreted>();
        StartPcl(result->printer, {&result->pages, Keep});
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (pass == 0)
            FeedPcl(result->printer, data, bytes.size());
        else
            for (std::size_t i = 0; i < bytes.size(); ++i) FeedPcl(result->printer, data + i, 1);
        FinishPcl(result->printer);
        for (const Page& page : result->pages)
            for (const auto& run : page.runs) (pass == 0 ? whole : split).push_back(Describe(page, run));
        // The caller gets the pass that was fed whole. Only runs are compared between the two
        // passes, so bands, codes and unknown codes are checked for this one alone.
        if (pass == 0 && keep) *keep = std::move(*result);
    }
    EXPECT_EQ(whole, split) << "split between blocks";
    return whole;
}

struct Case {
    const char* name;
    // A lower-case letter after a number carries the sequence on and a capital ends it, so
    // "&a2r4C" sets row 2 and column 4 with one ESC. The capital matters when a case is edited:
    // without it the text that follows would be read as more of the sequence.
    std::string bytes;
    std::vector<std::string> runs;
};

TEST(PreviewPcl, BytesGiveRuns) {
    const std::string e = "\x1b";
    const std::vector<Case> cases = {
        {"text on the first line below the top margin", "Hi", {"1:450:0 10 'Hi'"}},
        {"CR LF", "a\r\nb", {"1:450:0 10 'a'", "1:570:0 10 'b'"}},
        {"LF alone keeps the column", "a\nb", {"1:450:0 10 'a'", "1:570:72 10 'b'"}},
        {"line termination 2: LF is CR LF", e + "&k2Ga\nb", {"1:450:0 10 'a'", "1:570:0 10 'b'"}},
        {"bold, italic, underline", e + "(s3Ba" + e + "(s0B" + e + "(s1Sb" + e + "(s0S" + e + "&d0Dc" + e + "&d@d",
         {"1:450:0 10 B 'a'", "1:450:72 10 I 'b'", "1:450:144 10 U 'c'", "1:450:216 10 'd'"}},
        {"combined: pitch 12 and bold in one sequence", e + "(s12h3Bx", {"1:450:0 12 B 'x'"}},
        {"16.67 cpi by pitch mode, height", e + "&k2S" + e + "(s8Vx", {"1:450:0 16.67 8pt 'x'"}},
        {"eight lines to the inch", e + "&l8Da\r\nb", {"1:427.5:0 10 'a'", "1:517.5:0 10 'b'"}},
        {"eight lines to the inch once printing began", "a" + e + "&l8D\r\nb", {"1:450:0 10 'a'", "1:540:0 10 'b'"}},
        {"left margin in columns", e + "&a5La\r\nb", {"1:450:360 10 'a'", "1:570:360 10 'b'"}},
        {"past the right margin is lost without wrap", e + "&a2Mabcd", {"1:450:0 10 'abc'"}},
        {"wrap on", e + "&a2M" + e + "&s0Cabcd", {"1:450:0 10 'abc'", "1:570:0 10 'd'"}},
        {"cursor to row and column", e + "&a2r4Cx", {"1:690:288 10 'x'"}},
        {"relative column move", "a" + e + "&a+2Cb", {"1:450:0 10 'a'", "1:450:216 10 'b'"}},
        {"decipoints and dots", e + "&a720Hx" + e + "*p0X" + e + "*p300Yy", {"1:450:720 10 'x'", "1:1080:0 10 'y'"}},
        {"form feed", "a\fb", {"1:450:0 10 'a'", "2:450:0 10 'b'"}},
        {"text length ends the page", e + "&l2Fa\r\nb\r\nc", {"1:450:0 10 'a'", "1:570:0 10 'b'", "2:450:0 10 'c'"}},
        {"top margin in lines", e + "&l5Ex", {"1:690:0 10 'x'"}},
        {"reset ejects a printed page", "a" + e + "Eb", {"1:450:0 10 'a'", "2:450:0 10 'b'"}},
        {"symbol sets and typeface pass", e + "(8U" + e + "(10U" + e + "(s4099Tx", {"1:450:0 10 'x'"}},
        {"raster data skipped by its count; a row of 75 dpi moves down", e + "*r1A" + e + "*b3WABC" + e + "*rBx", {"1:459.6:0 10 'x'"}},
        {"transparent print", e + "&p2X\x1b" "Ax", {"1:450:0 10 '\x1b" "Ax'"}},
        {"half line feed", "a" + e + "=b", {"1:450:0 10 'a'", "1:510:72 10 'b'"}},
        {"landscape moves the logical page", e + "&l1Ox", {"1:450:0 10 'x'"}},
        {"no line spacing: a new top margin keeps the text length", e + "&l0C" + e + "&l2Ea\r\nb",
         {"1:0:0 10 'a'", "1:0:0 10 'b'"}},
        {"a line spacing of almost nothing", e + "&l0.00000000000000000001C" + e + "&l1Ex\fy",
         {"1:2.625e-19:0 10 'x'", "2:2.625e-19:0 10 'y'"}}, // the top margin is a line
        {"a pitch finer than any count of cells", e + "(s" + std::string(200, '9') + "Hab",
         {"1:450:0 1e+32 'ab'"}}, // the pitch is read up to 1e32
        {"a tab at that pitch far along the line", "abc" + e + "(s" + std::string(200, '9') + "H\td",
         {"1:450:0 10 'abc'", "1:450:216 1e+32 'd'"}}, // more tab stops passed than a count holds
    };
    for (const Case& c : cases) EXPECT_EQ(Runs(c.bytes), c.runs) << c.name;
}

TEST(PreviewPcl, PageSizeAndOrientation) {
    Interpreted result;
    Runs("\x1b&l26A\x1b&l1Ox"s, &result);
    ASSERT_EQ(result.pages.size(), 1u);
    EXPECT_TRUE(result.pages[0].landscape);
    // Width and height are those of the turned sheet: A4 is 8.27 by 11.69 inches upright, so the
    // two are swapped here.
    EXPECT_NEAR(result.pages[0].widthInches, 11.69, 0.01);
    EXPECT_NEAR(result.pages[0].heightInches, 8.27, 0.01);
    EXPECT_EQ(result.pages[0].originX, 144);
}

TEST(PreviewPcl, RasterAndRectanglesAreGreyBands) {
    Interpreted result;
    // Two rows of ten data bytes follow each other without a gap and must merge into one band. The
    // rectangle after them is measured at 300 dots to the inch whatever the raster resolution: at
    // the 100 set here, its 300 dots would be 2160 units wide, not 720.
    Runs("\x1b*t100R\x1b*r0A\x1b*b10W0123456789\x1b*b10W0123456789\x1b*rB"
         "\x1b*c300a150b0P"s, &result);
    ASSERT_EQ(result.pages.size(), 1u);
    const auto& bands = result.pages[0].bands;
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_DOUBLE_EQ(bands[0].width, 80 * 7.2);  // 80 dots at 100 to the inch
    EXPECT_DOUBLE_EQ(bands[0].height, 2 * 7.2);  // two rows
    EXPECT_DOUBLE_EQ(bands[1].width, 720);       // 300 dots
    EXPECT_DOUBLE_EQ(bands[1].height, 360);
}

TEST(PreviewPcl, UnknownCodesAreListed) {
    Interpreted result;
    // The first unknown code starts at offset 1, after a, and takes five bytes. The x bytes must
    // not turn up in the runs: they are data of the W sequence, which counts them.
    const auto runs = Runs("a\x1b&q5Jb\x1b~c\x1b*z4Wxxxxd\x1b&l"s, &result);
    EXPECT_EQ(runs, (std::vector<std::string>{"1:450:0 10 'abcd'"}));
    const auto& unknown = result.printer.unknown;
    ASSERT_EQ(unknown.count, 4u);
    EXPECT_EQ(unknown.kept[0].offset, 1u);
    EXPECT_EQ(unknown.kept[0].bytes, "\x1b&q5J");
    EXPECT_EQ(unknown.kept[0].guessedLength, 5u);
    EXPECT_EQ(unknown.kept[1].bytes, "\x1b~");
    // The kept bytes stop at the W, while the length below adds the data: 5 + 4 = 9.
    EXPECT_EQ(unknown.kept[2].bytes, "\x1b*z4W");
    EXPECT_EQ(unknown.kept[2].guessedLength, 9u); // its data skipped by the count
    EXPECT_EQ(unknown.kept[3].bytes, "\x1b&l"); // cut short at the end
    // Three bytes arrived; the fourth stands for the closing letter that is still due.
    EXPECT_EQ(unknown.kept[3].guessedLength, 4u);
}

TEST(PreviewPcl, CodesArePerPage) {
    Interpreted result;
    Runs("\x1b(s3Ba\x1b(s0B\f\x1b&l8Db"s, &result);
    ASSERT_EQ(result.pages.size(), 2u);
    // Numbers are folded to #, so bold on with 3 and off with 0 make one entry, not two. The form
    // feed is listed on the page it ends.
    EXPECT_EQ(result.pages[0].codes, (std::vector<std::string>{"ESC (s#B", "FF"}));
    EXPECT_EQ(result.pages[1].codes, (std::vector<std::string>{"ESC &l#D"}));
}

} // namespace
