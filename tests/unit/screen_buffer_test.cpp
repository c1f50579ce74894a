// Composing in a screen buffer: text, attributed text, centring, fills, frames, the title band,
// and clipping at both ends of the buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "toolkit/screen.h"

namespace {

using namespace toolkit;

// Gives each test a buffer of 25 rows by 80 columns, all blanks in attribute 0x07. A cell that
// differs from that has been written to by the test.
class ScreenBufferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display = DisplayState{};
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test writes into a
        // buffer that was not allocated.
        ASSERT_TRUE(AllocScreenBuffer(buffer));
        ClearScreenBuffer(buffer, 0x07);
    }
    void TearDown() override { FreeScreenBuffer(buffer); }

    // A cell is two bytes, the character and then its attribute, with rows and columns counted
    // from 1. Row 3, column 36 is at (2 * 80 + 35) * 2 = 390.
    std::uint8_t Char(int row, int col) const { return buffer.bytes[CellOffset(row, col)]; }
    std::uint8_t Attr(int row, int col) const { return buffer.bytes[CellOffset(row, col) + 1]; }
    // The characters of columns from..to of a row.
    std::string Row(int row, int from = 1, int to = 80) const {
        std::string s;
        for (int c = from; c <= to; ++c)
            s.push_back(static_cast<char>(Char(row, c)));
        return s;
    }
    // A blank in another attribute counts too, which is how the ten 0x70 blanks of PutCentred are
    // seen.
    int CellsNotBlank() const {
        int n = 0;
        for (std::size_t i = 0; i < buffer.size; i += 2)
            n += buffer.bytes[i] != ' ' || buffer.bytes[i + 1] != 0x07;
        return n;
    }

    ScreenBuffer buffer;
};

TEST_F(ScreenBufferTest, AllocationFollowsTheLargestFreeBlock) {
    // 25 rows of 80 cells at two bytes each.
    EXPECT_EQ(buffer.size, 4000u);
    ScreenBuffer small;
    ::setenv("PLATEN_HEAP", "3999", 1);
    // The heap is one byte short of the 4000 needed, so the call must fail and leave the buffer
    // testing as false.
    EXPECT_FALSE(AllocScreenBuffer(small));
    EXPECT_FALSE(small);
    ::setenv("PLATEN_HEAP", "100000", 1);
    EXPECT_TRUE(AllocScreenBuffer(small));
    FreeScreenBuffer(small);
    ::unsetenv("PLATEN_HEAP");
}

TEST_F(ScreenBufferTest, PutTextRunsOnIntoTheNextRowAndCutsAt80) {
    // Three cells are left in row 3 from column 78, so the last two letters go on in row 4.
    PutText(buffer, "Hello", 3, 78, 0x1E);
    EXPECT_EQ(Row(3, 78, 80), "Hel");
    EXPECT_EQ(Row(4, 1, 2), "lo");
    EXPECT_EQ(Attr(4, 2), 0x1E);

    // The limit is on the number of characters, not on the end of the row. Starting in column 1,
    // the 80 that are kept fill row 10 exactly and row 11 stays blank.
    PutText(buffer, std::string(200, 'x'), 10, 1, 0x02);
    EXPECT_EQ(Row(10), std::string(80, 'x'));
    EXPECT_EQ(Char(11, 1), ' ');

    PutText(buffer, "", 12, 1, 0x70); // an empty string writes nothing
    EXPECT_EQ(Attr(12, 1), 0x07);
}

TEST_F(ScreenBufferTest, WritersClipAtBothEndsOfTheBuffer) {
    PutText(buffer, "ABCDEFGH", 25, 77, 0x0F); // the last row: four cells fit
    EXPECT_EQ(Row(25, 77, 80), "ABCD");
    PutText(buffer, "ABCDEFGH", 26, 1, 0x0F); // below the last row: nothing
    // Column -5 is six cells before column 1, so A to F are lost and G lands in column 1.
    PutText(buffer, "ABCDEFGH", 1, -5, 0x0F); // left of row 1: only the part inside
    EXPECT_EQ(Row(1, 1, 2), "GH");
    PutText(buffer, "ABCDEFGH", -3, 1, 0x0F);
    PutText(buffer, "ABC", 1000000, 1000000, 0x0F);
    // The leading pair sets the attribute and takes no cell, so X and Y get the last two columns
    // and Z is cut.
    PutAttrText(buffer, "\xFF\x1EXYZ", 25, 79);
    EXPECT_EQ(Row(25, 79, 80), "XY");
    // Offset 3990 is 24 * 160 + 150, which is column 76 of row 25, so five cells fit. The low byte
    // 0x41 is the character A and the high byte 0x4F its attribute.
    FillCells(buffer, 3990, 1000, 0x4F41);
    EXPECT_EQ(Row(25, 76, 80), "AAAAA");
    // The last valid offset is 3999, so nothing may be written.
    FillCells(buffer, 4001, 5, 0x4F41);
    // Doubling a width this large would overflow a 32-bit int, so it has to be cut down before
    // such arithmetic.
    PutCentred(buffer, "x", 26, 0x70, 2000000000);
    DrawFrame(buffer, -100, -100, 1000000, 1000000, 0x60, 2, 2);
    DrawFrame(buffer, 24, 70, 30, 90, 0x60, 1, 1);
    SUCCEED(); // the sanitizer build checks that nothing above touched memory outside
}

TEST_F(ScreenBufferTest, AttributedStrings) {
    struct Case {
        std::string text;
        std::string chars; // what lands from (5, 1) on
        std::string attrs; // their attributes, one byte each
    };
    // These codes switch the attribute and take up no cell. In the second case below, ten bytes
    // give four cells: a and b in 0x1E, c in 0x4F, and d back in 0x1E.
    const std::string A = AttrCode(0x1E), B = AttrCode(0x4F),
                      Base = std::string{AttrLead, AttrBase};
    const Case cases[] = {
        {"plain", "plain", std::string(5, '\x07')},
        {A + "ab" + B + "c" + Base + "d", "abcd", "\x1E\x1E\x4F\x1E"}, // leading pair: the base
        {"a" + B + "b" + Base + "c", "abc", "\x07\x4F\x07"},           // no leading pair: 7
        {Base + "ab", "ab", "\x07\x07"},                               // 0xFE is no attribute
        {A + B, "", ""},                                               // only pairs: no cells
        {"ab\xFF", "ab", "\x07\x07"},                                  // a lone 0xFF at the end
        {"\xFF", "", ""},
        {A + "x\xFF", "x", "\x1E"},
    };
    for (const Case& c : cases) {
        // Clearing before each case makes sure that the cell checked after the text was not filled
        // by an earlier, longer case.
        ClearScreenBuffer(buffer, 0x07);
        PutAttrText(buffer, c.text, 5, 1);
        EXPECT_EQ(Row(5, 1, static_cast<int>(c.chars.size())), c.chars);
        for (std::size_t i = 0; i < c.attrs.size(); ++i)
            EXPECT_EQ(Attr(5, 1 + static_cast<int>(i)), static_cast<std::uint8_t>(c.attrs[i]));
        const int next = 1 + static_cast<int>(c.chars.size());
        EXPECT_EQ(Char(5, next), ' ') << "nothing written past the text";
        EXPECT_EQ(Attr(5, next), 0x07);
    }
    // At most 80 cells, however many characters.
    ClearScreenBuffer(buffer, 0x07);
    // The leading pair does not use up any of the 80 cells.
    PutAttrText(buffer, A + std::string(100, 'q'), 1, 1);
    EXPECT_EQ(Row(1), std::string(80, 'q'));
    EXPECT_EQ(Char(2, 1), ' ');
}

TEST_F(ScreenBufferTest, PutCentred) {
    PutCentred(buffer, "abcd", 3, 0x70, 10); // blanks 36..45, text from 41 - 2 = 39
    EXPECT_EQ(Row(3, 35, 46), "    abcd    ");
    EXPECT_EQ(Attr(3, 35), 0x07);
    EXPECT_EQ(Attr(3, 36), 0x70);
    EXPECT_EQ(Attr(3, 45), 0x70);
    EXPECT_EQ(Attr(3, 46), 0x07);
    EXPECT_EQ(Char(3, 39), 'a');

    PutCentred(buffer, "", 4, 0x70, 0); // width 0 and an empty string change nothing
    // The ten cells of the first call are still the only ones that differ from a cleared buffer.
    EXPECT_EQ(CellsNotBlank(), 10);

    PutCentred(buffer, std::string(90, 'w'), 6, 0x02, 0); // cut to 80, from column 1
    EXPECT_EQ(Row(6), std::string(80, 'w'));
}

TEST_F(ScreenBufferTest, FrameStyles) {
    struct Case {
        int vertical, horizontal;
        // The order is horizontal line, vertical line, top left, top right, bottom left, bottom
        // right.
        FrameChars chars;
    };
    const Case cases[] = {
        {1, 1, {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9}},  {1, 2, {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE}},
        {2, 1, {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD}},  {2, 2, {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC}},
        {3, 0, {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9}}, // out-of-range styles are single lines
        {-1, 7, {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameCharsFor(c.vertical, c.horizontal), c.chars);
}

TEST_F(ScreenBufferTest, DrawFrameLeavesTheInsideAlone) {
    PutText(buffer, "inside", 4, 12, 0x02);
    // The corners belong to the frame, so columns 10 to 20 leave nine cells of line between them.
    // Style 2 makes the sides double and style 1 keeps top and bottom single.
    DrawFrame(buffer, 3, 10, 6, 20, 0x60, 2, 1);
    EXPECT_EQ(Char(3, 10), 0xD6);
    EXPECT_EQ(Char(3, 20), 0xB7);
    EXPECT_EQ(Char(6, 10), 0xD3);
    EXPECT_EQ(Char(6, 20), 0xBD);
    EXPECT_EQ(Row(3, 11, 19), std::string(9, '\xC4'));
    EXPECT_EQ(Row(6, 11, 19), std::string(9, '\xC4'));
    for (int r = 4; r <= 5; ++r) {
        EXPECT_EQ(Char(r, 10), 0xBA);
        EXPECT_EQ(Char(r, 20), 0xBA);
        EXPECT_EQ(Attr(r, 20), 0x60);
    }
    EXPECT_EQ(Row(4, 12, 17), "inside");
    EXPECT_EQ(Attr(4, 12), 0x02);
    // An inside cell keeps its old attribute and does not take the frame's 0x60.
    EXPECT_EQ(Attr(5, 15), 0x07);
}

TEST_F(ScreenBufferTest, TitleBand) {
    // The title has 15 + 40 = 55 characters and is cut to 40, so 25 # signs remain and it fills
    // columns 3 to 42. The frame line goes on in column 43.
    DrawTitleBand(buffer, " Tarnwick 2.23 " + std::string(40, '#'), 2, 6, 0x02, 0x60);
    EXPECT_EQ(Char(2, 1), 0xD5);
    EXPECT_EQ(Char(2, 80), 0xB8);
    EXPECT_EQ(Char(6, 1), 0xD4);
    EXPECT_EQ(Char(6, 80), 0xBE);
    EXPECT_EQ(Char(4, 1), 0xB3);
    EXPECT_EQ(Row(2, 3, 17), " Tarnwick 2.23 ");
    EXPECT_EQ(Row(2, 18, 42), std::string(25, '#')); // the first 40 characters of the title
    EXPECT_EQ(Char(2, 43), 0xCD);
    EXPECT_EQ(Attr(2, 3), 0x60);
    // Unlike DrawFrame, the band blanks its inside and gives it the first of the two attributes.
    EXPECT_EQ(Row(4, 2, 79), std::string(78, ' '));
    EXPECT_EQ(Attr(4, 2), 0x02);
    EXPECT_EQ(Attr(4, 79), 0x02);
    EXPECT_EQ(Attr(1, 40), 0x07); // rows outside the band untouched
    EXPECT_EQ(Attr(7, 40), 0x07);
}

TEST(Attributes, TakeApartAndPutTogether) {
    EXPECT_TRUE(IsBlinkAttr(0x80));
    EXPECT_FALSE(IsBlinkAttr(0x7F));
    EXPECT_EQ(WithBlink(0x1E), 0x9E);
    EXPECT_TRUE(HasBlackForeground(0x70));
    EXPECT_TRUE(HasBlackForeground(0xF0));
    // The foreground is all four low bits, so 8 is not black although its lower three bits are
    // zero.
    EXPECT_FALSE(HasBlackForeground(0x78));
    // Bit 7 is the blink bit and is left out of the background: 0xF1 gives 7, not 15.
    EXPECT_EQ(BackgroundOf(0xF1), 7);
    EXPECT_EQ(ForegroundOf(0xF1), 1);
    EXPECT_EQ(MakeAttr(14, 1), 0x1E);
    // The foreground 0x1F is cut to 15 and the background 15 to 7, giving 0x7F.
    EXPECT_EQ(MakeAttr(0x1F, 0xF), 0x7F); // no blink bit from a large background
    EXPECT_EQ(AttrCode(0x4F), std::string("\xFF\x4F"));
}

} // namespace
