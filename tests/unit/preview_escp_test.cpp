// The Epson interpreter: byte strings and the runs, bands, pages and unknown codes they give.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "preview/escp_interpreter.h"

namespace {

using namespace std::string_literals;
using preview::EscpPrinter;
using preview::Page;

// The page sink: context is the address of the vector given to StartEscp, which must therefore
// outlive the feeding.
void Keep(void* context, Page&& page) {
    static_cast<std::vector<Page>*>(context)->push_back(std::move(page));
}

// A run as "page:top-of-line:column-in-decipoints cpi flags 'text'".
std::string Describe(const Page& page, const preview::TextRun& run) {
    char head[96];
    // Positions are in 1/720 inch. Taking 90 off run.y gives the top of the line, so the first
    // line reads 0 and the next, at six lines to the inch, 120. The pitch is cut to three digits:
    // 720/42 = 17.14 prints as 17.1.
    std::snprintf(head, sizeof head, "%d:%g:%g %.3g", page.number, run.y - 90,
                  run.x - preview::EscpLeftEdge, run.style.cpi);
    std::string out = head;
    std::string flags;
    if (run.style.bold) flags += 'B';
    if (run.style.italic) flags += 'I';
    if (run.style.underline) flags += 'U';
    if (run.style.doubleStrike) flags += 'D';
    if (run.style.wide) flags += 'W';
    if (run.style.proportional) flags += 'P';
    if (!flags.empty()) out += " " + flags;
    return out + " '" + run.text + "'";
}

struct Interpreted {
    std::vector<Page> pages;
    EscpPrinter printer;
};

// Fed one byte at a time as well as whole, so a sequence split between blocks reads the same.
std::vector<std::string> Runs(const std::string& bytes, Interpreted* keep = nullptr) {
    std::vector<std::string> whole, split;
    for (int pass = 0; pass < 2; ++pass) {
        auto result = std::make_unique<Interpreted>();
        StartEscp(result->printer, {&result->pages, Keep});
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (pass == 0)
            FeedEscp(result->printer, data, bytes.size());
        else
            for (std::size_t i = 0; i < bytes.size(); ++i) FeedEscp(result->printer, data + i, 1);
        // Text with no form feed after it, such as "Hello", can be handed over only once the input
        // is known to have ended, so the pages are read after this call.
        FinishEscp(result->printer);
        std::vector<std::string>& out = pass == 0 ? whole : split;
        for (const Page& page : result->pages)
            for (const auto& run : page.runs) out.push_back(Describe(page, run));
        // Has to follow the loop above, because the move empties result->pages. The vector whose
        // address went to StartEscp is gone after this pass, so keep is for reading, not for
        // feeding more bytes.
        if (pass == 0 && keep) *keep = std::move(*result);
    }
    EXPECT_EQ(whole, split) << "split between blocks";
    return whole;
}

struct Case {
    const char* name;
    // A literal is cut after a hex escape when the next character is itself a hex digit, as in
    // "\x0f" "a", or the escape would swallow it. Bytes with a NUL inside need the s suffix or an
    // explicit length, since a plain literal would end at the NUL.
    std::string bytes;
    std::vector<std::string> runs;
};

TEST(PreviewEscp, BytesGiveRuns) {
    const std::string e = "\x1b";
    // A column is 72 units at 10 cpi, 60 at 12 and 48 at 15, so "elite and 15 cpi" puts b at 60
    // and c at 60 + 48 = 108; double width doubles the step. A line is 120 units unless set:
    // 30/180 inch gives 120 again and 5/60 inch gives 60. In the last move, a starts at 10/60 inch
    // = 120 and ends at 192, and 12/120 inch more puts b at 264.
    const std::vector<Case> cases = {
        {"plain text", "Hello", {"1:0:0 10 'Hello'"}},
        {"leading blanks move without a run", "   ab", {"1:0:216 10 'ab'"}},
        {"bold on and off", "a" + e + "Eb" + e + "Fc", {"1:0:0 10 'a'", "1:0:72 10 B 'b'", "1:0:144 10 'c'"}},
        {"italic, underline, double strike", e + "4i" + e + "5" + e + "-\x01u" + e + "-0" + e + "Gd",
         {"1:0:0 10 I 'i'", "1:0:72 10 U 'u'", "1:0:144 10 D 'd'"}},
        {"underline keeps its blanks", e + "-1a b", {"1:0:0 10 U 'a b'"}},
        {"line feeds and carriage return", "ab\r\ncd", {"1:0:0 10 'ab'", "1:120:0 10 'cd'"}},
        {"LF alone goes back to the margin", "ab\ncd", {"1:0:0 10 'ab'", "1:120:0 10 'cd'"}},
        {"elite and 15 cpi", e + "Ma" + e + "gb" + e + "Pc", {"1:0:0 12 'a'", "1:0:60 15 'b'", "1:0:108 10 'c'"}},
        {"condensed pica and elite", "\x0f" "a" + e + "Mb\x12" "c", {"1:0:0 17.1 'a'", "1:0:42 20 'b'", "1:0:78 12 'c'"}},
        {"double width, ESC W and SO to the line end", e + "W1ab" + e + "W0c\x0e" "d\r\ne",
         {"1:0:0 10 W 'ab'", "1:0:288 10 'c'", "1:0:360 10 W 'd'", "1:120:0 10 'e'"}},
        {"DC4 ends SO", "\x0e" "a\x14" "b", {"1:0:0 10 W 'a'", "1:0:144 10 'b'"}},
        {"left margin in columns of the pitch", e + "l\x05" "a\r\nb", {"1:0:360 10 'a'", "1:120:360 10 'b'"}},
        {"right margin wraps", e + "Q\x03" "abcd", {"1:0:0 10 'abc'", "1:120:0 10 'd'"}},
        {"eighth-inch spacing", e + "0a\nb\nc", {"1:0:0 10 'a'", "1:90:0 10 'b'", "1:180:0 10 'c'"}},
        {"n/180 and n/60 spacing", e + "3\x1e" "a\nb" + e + "A\x05\nc", {"1:0:0 10 'a'", "1:120:0 10 'b'", "1:180:0 10 'c'"}},
        {"form feed starts a page", "a\fb", {"1:0:0 10 'a'", "2:0:0 10 'b'"}},
        {"page length in lines", e + "C\x02" "a\nb\nc", {"1:0:0 10 'a'", "1:120:0 10 'b'", "2:0:0 10 'c'"}},
        {"page length in inches", e + "C\x00\x01" "a\n\n\n\n\n\nb"s, {"1:0:0 10 'a'", "2:0:0 10 'b'"}},
        {"skip over perforation", e + "C\x04" + e + "N\x02" "a\nb\nc", {"1:0:0 10 'a'", "1:120:0 10 'b'", "2:0:0 10 'c'"}},
        {"national set: UK pound, German umlauts", e + "R\x03#" + e + "R\x02[", {"1:0:0 10 '£Ä'"}},
        {"upper half is code page 437", "\x82\xe1", {"1:0:0 10 'éß'"}},
        {"default tabs every 8 columns", "a\tb", {"1:0:0 10 'a'", "1:0:576 10 'b'"}},
        {"set tabs; none left: the tab is ignored", e + "D\x03\x06\x00" "\ta\tb\tc"s, {"1:0:216 10 'a'", "1:0:432 10 'bc'"}},
        {"backspace over a letter", "a\b_", {"1:0:0 10 'a'", "1:0:0 10 '_'"}},
        {"master select: elite bold italic underline", e + "!\xc9" "a", {"1:0:0 12 BIU 'a'"}},
        {"reset ends the look", e + "E" + e + "M" + e + "@a", {"1:0:0 10 'a'"}},
        {"bit image skipped by its count", e + "K\x03\x00" "ABCx"s, {"1:0:36 10 'x'"}},
        {"24-pin bit image: three bytes a column", e + "*\x27\x02\x00" "ABCDEFx"s, {"1:0:8 10 'x'"}},
        {"proportional on the pica grid", e + "p1" "a" + e + "p0" + e + "Mb", {"1:0:0 10 P 'a'", "1:0:72 12 'b'"}},
        {"absolute and relative moves", e + "$\x0a\x00" "a"s + e + "\\\x0c\x00" "b"s, {"1:0:120 10 'a'", "1:0:264 10 'b'"}},
        {"NUL and DEL print nothing", std::string("a\0\x7f" "b", 4), {"1:0:0 10 'ab'"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Runs(c.bytes), c.runs) << c.name;
}

TEST(PreviewEscp, BitImagesAreGreyBands) {
    Interpreted result;
    Runs("\x1bL\x78\x00"s + std::string(120, '\xff') + "x", &result);
    ASSERT_EQ(result.pages.size(), 1u);
    ASSERT_EQ(result.pages[0].bands.size(), 1u);
    EXPECT_EQ(result.pages[0].bands[0].width, 720); // 120 dots at 120 to the inch
    EXPECT_EQ(result.printer.unknown.count, 0u);
}

TEST(PreviewEscp, UnknownCodesAreListedWithPlaceAndLength) {
    Interpreted result;
    // Offsets count from the first byte: "ab" fills 0 and 1, ESC ~ starts at 2, c is at 5, ESC y
    // at 6, "def" at 8 to 10, ESC ( at 11, g at 18 and the last ESC at 19. The runs show that the
    // text around each unknown code survives: a wrong length would eat or add a letter.
    const auto runs = Runs("ab\x1b~\x01" "c\x1b" "ydef\x1b(Z\x02\x00" "12g\x1b" "3"s, &result);
    EXPECT_EQ(runs, (std::vector<std::string>{"1:0:0 10 'abcdefg'"}));
    const auto& kept = result.printer.unknown.kept;
    ASSERT_EQ(result.printer.unknown.count, 4u);
    EXPECT_EQ(kept[0].offset, 2u);
    EXPECT_EQ(kept[0].bytes, "\x1b~\x01");
    EXPECT_EQ(kept[0].guessedLength, 3u);
    EXPECT_EQ(kept[1].bytes, "\x1by");
    EXPECT_EQ(kept[1].guessedLength, 2u);
    EXPECT_EQ(kept[2].guessedLength, 7u); // an extended command gives its own length
    EXPECT_EQ(kept[3].offset, 19u);       // cut short at the end
    // The length includes the parameter byte that never came: two bytes are there, three are
    // reported.
    EXPECT_EQ(kept[3].guessedLength, 3u);
    // The 45 characters are 17 for the first line with its line break and 28 up to the opening
    // bracket; the wording after that is left free.
    EXPECT_EQ(preview::FormatUnknownCodes(result.printer.unknown).substr(0, 45),
              "unknown codes: 4\n  at 0x00000002: ESC ~ SOH (");
}

TEST(PreviewEscp, CodesArePerPage) {
    Interpreted result;
    Runs("\x1b" "Ea\x1b" "F\f\x1b-1b", &result);
    ASSERT_EQ(result.pages.size(), 2u);
    // The form feed belongs to the page it ends, and a code after it to the next page. Parameters
    // are left out: ESC - 1 is listed as "ESC -".
    EXPECT_EQ(result.pages[0].codes, (std::vector<std::string>{"ESC E", "ESC F", "FF"}));
    EXPECT_EQ(result.pages[1].codes, (std::vector<std::string>{"ESC -"}));
}

} // namespace
