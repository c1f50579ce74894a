// ReverseLine: the worked example and the edge cases of the segment layout, overprinted parts
// (an underlined heading keeps the text's layout), a width of 0, parts longer than the width,
// the five-part refusal; the margins before overprinted parts.
#include <gtest/gtest.h>

#include "tarnwick/margins.h"
#include "tarnwick/reverse_line.h"

namespace {

using namespace tarnwick;

std::string B(std::size_t n) {
    return std::string(n, ' ');
}

std::string Reversed(std::string line, std::size_t width, std::size_t divider = 4) {
    EXPECT_TRUE(ReverseLine(line, width, divider));
    return line;
}

TEST(TarnwickReverseLine, TheWorkedExample) {
    const std::string line = "Chapter 3" + B(18) + "Summary" + B(18) + "Page 7";
    std::string padded = line + B(2);
    const SegmentLayout layout = AnalyzeModel(padded, 4);
    EXPECT_EQ(layout.LeadBlanks, 0u);
    EXPECT_EQ(layout.LeftSegment, "Chapter 3");
    EXPECT_EQ(layout.GapAfterLeft, 18u);
    EXPECT_EQ(layout.CentreSegment, "Summary");
    EXPECT_EQ(layout.GapBeforeRight, 18u);
    EXPECT_EQ(layout.RightSegment, "Page 7");
    EXPECT_EQ(layout.TrailBlanks, 2u);
    EXPECT_EQ(Reversed(line, 60), B(2) + "Page 7" + B(18) + "Summary" + B(18) + "Chapter 3");
}

TEST(TarnwickReverseLine, SegmentCases) {
    struct Case {
        const char* what;
        std::string line;
        std::size_t width, divider;
        std::string expected;
    };
    const Case cases[] = {
        {"exact width", "Title" + B(30) + "12", 37, 4, "12" + B(30) + "Title"},
        {"wide fill is no right segment", "Title" + B(30) + "12", 60, 4,
         B(23) + "12" + B(30) + "Title"},
        {"single blanks stay inside", "Title" + B(30) + "Page 7", 41, 2,
         "Page 7" + B(30) + "Title"},
        {"divider 1 splits at any blank", "Title" + B(30) + "Page 7", 41, 1,
         "7 Page" + B(30) + "Title"},
        {"leading blanks: no left segment", B(10) + "Centre" + B(10) + "Right", 40, 4,
         B(9) + "Centre" + B(10) + "Right" + B(10)},
        {"short by no more than the divider", "Left" + B(10) + "Right", 21, 4,
         B(2) + "Right" + B(10) + "Left"},
        {"one segment only", "Alone", 10, 4, B(5) + "Alone"},
        {"a line of blanks", B(3), 6, 4, B(6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reversed(c.line, c.width, c.divider), c.expected) << c.what;
}

TEST(TarnwickReverseLine, OverprintedPartsShareTheTextsLayout) {
    const std::string heading = "HEADING" + B(30) + "p. 2";
    EXPECT_EQ(Reversed(heading + "\r" + std::string(7, '_'), 50),
              B(9) + "p. 2" + B(30) + "HEADING\r" + B(43) + std::string(7, '_'));
    // The underscores first: the model is still the text.
    EXPECT_EQ(Reversed(std::string(7, '_') + "\r" + heading, 50),
              B(43) + std::string(7, '_') + "\r" + B(9) + "p. 2" + B(30) + "HEADING");
    // Bold by overprinting the same text: both parts move alike.
    EXPECT_EQ(Reversed("Bold  x\rBold  x", 10), B(3) + "Bold  x\r" + B(3) + "Bold  x");
}

TEST(TarnwickReverseLine, WidthZeroLongPartsAndTooManyParts) {
    std::string line = "Left" + B(10) + "Right";
    EXPECT_TRUE(ReverseLine(line, 0, 4));
    EXPECT_EQ(line, "Left" + B(10) + "Right"); // kept as it was
    // A line longer than the width is reversed at its own length: nothing is cut off.
    EXPECT_EQ(Reversed("Left" + B(10) + "Right", 8), "Right" + B(10) + "Left");
    std::string five = "a\rb\rc\rd\re";
    EXPECT_FALSE(ReverseLine(five, 20, 4));
    EXPECT_EQ(five, "a\rb\rc\rd\re");
    std::string four = "a\rb\rc\rd";
    EXPECT_TRUE(ReverseLine(four, 3, 4));
    // A CR right after a CR belongs to the next part, so these are two parts, not three.
    four = "ab\r\rcd\re\rf";
    EXPECT_TRUE(ReverseLine(four, 4, 4));
}

TEST(TarnwickMargins, BeforeTheLineAndEachOverprintedPart) {
    EXPECT_EQ(CountInnerCRs("a\rb\r\nc\r\rd"), 2u);
    std::string line = "Bold\rBold\r____";
    InsertMargin(line, 3);
    EXPECT_EQ(line, "   Bold\r   Bold\r   ____");
    RemoveMargin(line, 3);
    EXPECT_EQ(line, "Bold\rBold\r____");
    line = "text";
    InsertMargin(line, 0);
    EXPECT_EQ(line, "text");
    line = " x";
    RemoveMargin(line, 4); // only blanks go
    EXPECT_EQ(line, "x");
}

} // namespace
