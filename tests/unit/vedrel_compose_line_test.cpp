// One header or footer line laid out at TextWidth: cutting, the centre laid over, swapped sides
// on even pages of a two-sided layout, page numbers and unnumbered pages.
#include "vedrel/compose_line.h"

#include <gtest/gtest.h>

#include <string>

#include "vedrel_text_support.h"

using namespace vedrel;
using namespace vedrel_test;

namespace {

using Compose = VedrelText;

// The texts are taken by value so that each can be moved into its slot. A segment passed as ""
// stays undefined, which the model keeps apart from the defined-empty value Empty, though neither
// prints anything.
HeaderLine MakeLine(std::string left, std::string centre, std::string right) {
    HeaderLine line;
    line.segment[LeftSegment] = std::move(left);
    line.segment[CentreSegment] = std::move(centre);
    line.segment[RightSegment] = std::move(right);
    return line;
}

// Without a centre the excess is shared: 8 + 6 characters at width 10 are 4 too many, so the left
// text loses its last 2 and the right text its first 2. A centre starts at (width - length) / 2,
// as (80 - 3) / 2 = 38, and covers what lies under it; 16 characters at width 10 lose 3 at either
// end.
TEST_F(Compose, LaysOutTheSegmentsAtTheWidth) {
    const struct {
        int width;
        std::uint16_t page;
        const char* name;
        HeaderLine line;
        std::string expected;
    } cases[] = {
        {20, 3, "left and number", MakeLine("Chapter", "", Marker), "Chapter            3"},
        {20, 7, "centre only", MakeLine("", "Page " + Marker, ""), "       Page 7"},
        {21, 7, "centre, odd room", MakeLine("", "abcd", ""), "        abcd"},
        {80, 1, "45 + 45 with a centre",
         MakeLine(std::string(45, 'L'), "MID", std::string(45, 'R')),
         std::string(38, 'L') + "MID" + std::string(39, 'R')},
        {10, 1, "no centre: both sides lose", MakeLine("abcdefgh", "", "123456"), "abcdef3456"},
        {10, 1, "no centre, right alone", MakeLine("", "", "1234567890AB"), "34567890AB"},
        {10, 1, "no centre, left alone", MakeLine("abcdefghijkl", "", ""), "abcdefghij"},
        {10, 1, "centre wider than the line", MakeLine("", "0123456789ABCDEF", ""), "3456789ABC"},
        {10, 1, "centre over the sides", MakeLine("LLLLLL", "cc", "RRRRRR"), "LLLLccRRRR"},
        {10, 1, "defined-empty segments", MakeLine(Empty, Empty, Empty), ""},
        {10, 1, "trailing spaces go", MakeLine("ab  ", "", ""), "ab"},
        {20, 5, ".Pg and its digits go", MakeLine("x.Pg12y", "", "p.Pg " + Marker),
         "xy               p 5"},
        {1, 1, "width 1", MakeLine("ab", "", "cd"), "d"},
        {0, 1, "width 0", MakeLine("ab", "c", "d"), ""},
        {-5, 1, "negative width", MakeLine("ab", "c", "d"), ""},
        {-5, 1, "negative width, no centre", MakeLine("ab", "", "d"), ""},
    };
    for (const auto& c : cases) {
        // ComposeLine is given only the line, so the width and the page number reach it through
        // shared state and must be set before the call.
        page.TextWidth = static_cast<std::int16_t>(c.width);
        engine.PhysicalPage = c.page;
        EXPECT_EQ(ComposeLine(c.line), c.expected) << c.name;
    }
}

TEST_F(Compose, EvenPagesOfATwoSidedLayoutSwapLeftAndRight) {
    page.TextWidth = 12;
    page.Alternate = true;
    const HeaderLine line = MakeLine("Title", "", "p. " + Marker);
    engine.PhysicalPage = 1;
    EXPECT_EQ(ComposeLine(line), "Title   p. 1");
    engine.PhysicalPage = 2;
    EXPECT_EQ(ComposeLine(line), "p. 2   Title");
    // Still page 2: with the flag off the sides stay in place, so the swap needs both an even page
    // and Alternate.
    page.Alternate = false;
    EXPECT_EQ(ComposeLine(line), "Title   p. 2");
}

TEST_F(Compose, UnnumberedPagesShowNoNumberAndTheOffsetShiftsIt) {
    page.TextWidth = 10;
    page.UnnumberedPages = 2;
    const HeaderLine line = MakeLine("Draft", "", "#" + Marker);
    const HeaderLine numbered = MakeLine("Draft " + Marker, "", "");
    engine.PhysicalPage = 2;
    EXPECT_EQ(ComposeLine(line), "Draft");
    // A segment holding the page number marker is dropped whole on an unnumbered page, so the
    // literal "Draft " goes with it.
    EXPECT_EQ(ComposeLine(numbered), "");
    // Page 3 is the first numbered one: 3 - 2 = 1.
    engine.PhysicalPage = 3;
    EXPECT_EQ(ComposeLine(line), "Draft   #1");
    EXPECT_EQ(PrintedPageNumber(), 1);

    page.UnnumberedPages = 0;
    page.PageOffset = 4; // "Pg5"
    engine.PhysicalPage = 1;
    EXPECT_EQ(ComposeLine(numbered), "Draft 5");
    // 16-bit page numbers wrap.
    page.PageOffset = 65535;
    // 1 + 65535 = 65536, which is 0 in 16 bits.
    engine.PhysicalPage = 1;
    EXPECT_EQ(PrintedPageNumber(), 0);
    page.PageOffset = 0;
    page.UnnumberedPages = 5; // pages after UP are numbered from 1 on
    engine.PhysicalPage = 65535;
    EXPECT_EQ(PrintedPageNumber(), 65530);
}

// Checks only the upper bound, not the text. Without a centre, 255 + 254 = 509 characters leave an
// odd excess at width 300 (209) and an even one at 255 (254), so both ways of halving are met.
TEST_F(Compose, WideLinesAndLongSegmentsStayWithinTheWidth) {
    for (int width : {1, 2, 3, 79, 80, 255, 300}) {
        page.TextWidth = static_cast<std::int16_t>(width);
        for (const HeaderLine& line :
             {MakeLine(std::string(255, 'l'), std::string(255, 'c'), std::string(255, 'r')),
              MakeLine(std::string(255, 'l'), "", std::string(254, 'r'))}) {
            const std::string out = ComposeLine(line);
            EXPECT_LE(out.size(), static_cast<std::size_t>(width)) << width;
        }
    }
}

} // namespace
