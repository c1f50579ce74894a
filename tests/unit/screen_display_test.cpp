// Display detection, direct output, cursor and DOS-screen tidying, screen images, and what the
// screen output sends, on each adapter.
#include <gtest/gtest.h>

#include <string>

#include "platform/crt.h"
#include "platform/screen_output.h"
#include "platform/text_memory.h"
#include "platform/video_bios.h"
#include "toolkit/screen.h"

namespace {

using namespace toolkit;
using platform::VideoAdapter;

// Collects what the screen output sends. Capture only appends, so a test clears this first when it
// wants to see the bytes of a single flush.
std::string sent;
void Capture(std::string_view bytes) {
    sent.append(bytes);
}

// Runs the display code against the platform's text memory and a capturing sink in place of a
// terminal. What was drawn is read back through Cell, Known and Text, and what was sent is read
// from the string above.
class DisplayTest : public ::testing::Test {
  protected:
    // The adapter and the window size are set before InitDisplay and SetupDisplay, because the row
    // count depends on both. The display state is reset in between, so nothing detected earlier
    // survives when a test calls this again for another adapter. The cursor row is 0-based.
    void Start(VideoAdapter adapter, int rows, int cursorRow = 10) {
        platform::ResetVideo(adapter, rows, cursorRow);
        platform::SetCrtTextAttr(0x07);
        platform::UseScreenSink(Capture, rows, 80);
        sent.clear();
        display = DisplayState{};
        InitDisplay();
        SetupDisplay();
    }
    void SetUp() override { Start(VideoAdapter::Ega, 25); }

    static platform::CharAndAttr Cell(int row, int col) { // 1-based
        std::uint8_t cell[2];
        platform::LoadTextMemory(static_cast<std::size_t>(CellOffset(row, col)), cell, 2);
        return {cell[0], cell[1]};
    }
    // There is one flag per cell, not per byte, so the index has no factor of two: row 3, column 1
    // is entry 160. A cell is unknown until something is stored there, and its attribute then
    // reads as 7.
    static bool Known(int row, int col) {
        return platform::ViewTextMemory()
                   .known[static_cast<std::size_t>((row - 1) * 80 + col - 1)] != 0;
    }
    static std::string Text(int row, int col, int length) {
        std::string s;
        for (int i = 0; i < length; ++i)
            s.push_back(static_cast<char>(Cell(row, col + i).character));
        return s;
    }
};

TEST_F(DisplayTest, RowsAndAdapters) {
    struct Case {
        VideoAdapter adapter;
        int textRows;
        std::uint8_t rows, adapterCode;
        std::uint16_t screenBytes, segment, cursorShape;
    };
    // The screen size is rows * 160 bytes, so 43 rows give 6880 and 50 rows give 8000.
    const Case cases[] = {
        {VideoAdapter::Ega, 25, 25, AdapterEga, 4000, ColourSegment, 0x0607},
        {VideoAdapter::Ega, 43, 43, AdapterEga, 6880, ColourSegment, 0x0607},
        {VideoAdapter::Ega, 50, 50, AdapterEga, 8000, ColourSegment, 0x0607},
        {VideoAdapter::Cga, 25, 25, AdapterCga, 4000, ColourSegment, 0x0607},
        {VideoAdapter::Monochrome, 25, 25, AdapterMonochrome, 4000, MonochromeSegment, 0x0B0C},
    };
    for (const Case& c : cases) {
        Start(c.adapter, c.textRows);
        EXPECT_EQ(display.Rows, c.rows);
        EXPECT_EQ(display.ScreenBytes, c.screenBytes);
        EXPECT_EQ(display.Adapter, c.adapterCode);
        EXPECT_EQ(display.ScreenPtr, (FarPointer{c.segment, 0}));
        EXPECT_EQ(display.VideoSeg, c.segment);
        EXPECT_EQ(display.CursorShape, c.cursorShape);
        EXPECT_EQ(display.BlankLine, std::string(80, ' '));
    }
    // A monochrome adapter has 25 rows whatever the row count says.
    platform::ResetVideo(VideoAdapter::Monochrome, 25);
    display = DisplayState{};
    // A wrong count is put in by hand, so DetectAdapter has to correct both the rows and the byte
    // size that follows from them.
    display.Rows = 50;
    DetectAdapter();
    EXPECT_EQ(display.Rows, 25);
    EXPECT_EQ(display.ScreenBytes, 4000);
}

TEST_F(DisplayTest, RowCountService) {
    platform::ResetVideo(VideoAdapter::Ega, 44); // a service that gives the count itself
    EXPECT_EQ(RowCountFromService(), 43);
    // Like 44 above, 51 is one more than a usual screen height and is taken down by one.
    platform::ResetVideo(VideoAdapter::Ega, 51);
    EXPECT_EQ(RowCountFromService(), 50);
    platform::ResetVideo(VideoAdapter::Cga, 25); // no answer
    EXPECT_EQ(RowCountFromService(), 25);

    // Text rows follow the window: at least 25, at most 255, never 44 or 51.
    platform::ResetVideo(VideoAdapter::Ega, 25);
    // A window of 44 or 51 rows has to give 43 or 50, since RowCountFromService would take one off
    // those two counts and the two sides would disagree.
    for (auto [window, rows] :
         {std::pair{20, 25}, {25, 25}, {43, 43}, {44, 43}, {51, 50}, {60, 60}, {400, 255}}) {
        platform::UseScreenSink(Capture, window, 80);
        EXPECT_EQ(platform::VideoTextRows(), rows) << window;
    }
    // On a CGA the window height has no effect, so 60 rows still give 25.
    platform::ResetVideo(VideoAdapter::Cga, 25);
    platform::UseScreenSink(Capture, 60, 80);
    EXPECT_EQ(platform::VideoTextRows(), 25);
}

TEST_F(DisplayTest, DosAttrIsReadFromTheRowAboveTheCursor) {
    EXPECT_EQ(display.DosAttr, 0x07); // unknown cells read as attribute 7
    const std::uint8_t cell[2] = {'$', 0x1F};
    platform::StoreTextMemory(static_cast<std::size_t>(CellOffset(10, 1)), cell,
                              2); // row above 0-based 10
    platform::SetCursorPosition(0, 10, 33);
    // The cursor stands in column 33, yet the attribute found is the one stored in column 1 of the
    // row above.
    EXPECT_EQ(ReadDosAttr(), 0x1F);
    // Reading the attribute must leave the cursor where it was.
    EXPECT_EQ(platform::GetCursor(0).row, 10);
    EXPECT_EQ(platform::GetCursor(0).column, 33);
    platform::SetCursorPosition(0, 0, 0);
    EXPECT_EQ(ReadDosAttr(), 0x07); // no row above: the cursor's own row
}

TEST_F(DisplayTest, WriteAtStoresStraightIntoTextMemory) {
    WriteAt("Status", 24, 2, 0x9E);
    EXPECT_EQ(Text(24, 2, 6), "Status");
    EXPECT_EQ(Cell(24, 2).attribute, 0x9E);
    EXPECT_EQ(platform::GetCursor(0).row, 10); // the direct writer leaves the cursor alone
    WriteAt("ABCDEFGH", 25, 77, 0x07);         // clipped at the end of text memory
    EXPECT_EQ(Text(25, 77, 4), "ABCD");
    // Column -2 is three cells before column 1, so A, B and C are lost and D lands in column 1.
    WriteAt("ABCDEFGH", 1, -2, 0x07); // and before its start
    EXPECT_EQ(Text(1, 1, 5), "DEFGH");
    // The text is cut to 80 characters, which fill row 5. Row 6 must stay unknown, since a blank
    // alone would not show whether it had been written.
    WriteAt(std::string(120, 'x'), 5, 1, 0x07);
    EXPECT_EQ(Text(6, 1, 1), " ");
    EXPECT_FALSE(Known(6, 1));
}

TEST_F(DisplayTest, WriteAtOnACgaGoesThroughTheConsole) {
    Start(VideoAdapter::Cga, 25);
    WriteAt("Status", 24, 2, 0x9E);
    EXPECT_EQ(Text(24, 2, 6), "Status");
    // 0x9E splits into foreground 14 and background 1 once bit 7 is dropped.
    EXPECT_EQ(Cell(24, 2).attribute, 0x1E); // text colour attr and 15: no blink bit
    EXPECT_EQ(platform::CrtTextAttr(), 0x1E);
    EXPECT_EQ(platform::GetCursor(0).row, 23); // the console leaves the cursor after the text
    // The text ends in column 7 counted from 1, so the cursor is in column 8, which is 7 counted
    // from 0.
    EXPECT_EQ(platform::GetCursor(0).column, 7);
}

TEST_F(DisplayTest, CentredWrites) {
    SetBlankWidth(10);
    // The width comes from SetBlankWidth: ten blanks cover columns 36 to 45.
    ClearCentred(3, 0x70);
    EXPECT_EQ(Cell(3, 35).attribute, 0x07);
    EXPECT_EQ(Cell(3, 36).attribute, 0x70);
    EXPECT_EQ(Cell(3, 45).attribute, 0x70);
    EXPECT_EQ(Cell(3, 46).attribute, 0x07);

    WriteCentred("Hello", 5, 0x02, 20); // the blank width becomes 20
    EXPECT_EQ(display.BlankLine.size(), 20u);
    EXPECT_EQ(Cell(5, 31).attribute, 0x02);
    EXPECT_EQ(Cell(5, 50).attribute, 0x02);
    // Five letters start at column 41 - 2 = 39, inside the blanks of columns 31 to 50.
    EXPECT_EQ(Text(5, 39, 5), "Hello");
    WriteCentred("Hi", 6, 0x02, 0); // width 0: no blanks
    // Column 38 lies two cells before the text, so it would be known if blanks had been written
    // around it.
    EXPECT_FALSE(Known(6, 38));
    EXPECT_EQ(Text(6, 40, 2), "Hi");
    // The width is held between 1 and 80, so the blank line does not become empty or longer than a
    // row.
    SetBlankWidth(500);
    EXPECT_EQ(display.BlankLine.size(), 80u);
    SetBlankWidth(0);
    EXPECT_EQ(display.BlankLine.size(), 1u);
}

TEST_F(DisplayTest, HideCursorPutsItBelowTheLastRow) {
    EXPECT_TRUE(platform::CursorShows());
    HideCursor();
    // Rows count from 0 here, so 25 is one past the last row of the screen.
    EXPECT_EQ(platform::GetCursor(0).row, 25);
    EXPECT_EQ(platform::GetCursor(0).column, 1);
    EXPECT_FALSE(platform::CursorShows());
}

TEST_F(DisplayTest, ClearToBottomScrollsOnceAndEndsAboveTheLastRow) {
    WriteAt("marker", 20, 1, 0x07);
    // Fifteen line ends bring the cursor from row 10 to row 25 and the sixteenth scrolls, which
    // moves the marker from row 20 to 19.
    platform::SetCursorPosition(0, 9, 40); // row 10
    ClearToBottom(0x4F);
    EXPECT_EQ(Text(19, 1, 6), "marker"); // 16 line ends from row 10: one scroll
    EXPECT_EQ(Cell(25, 1).attribute, 0x4F);
    EXPECT_EQ(platform::CrtTextAttr(), 0x4F);
    EXPECT_EQ(platform::GetCursor(0).row, 23); // column 1 of row 24
    EXPECT_EQ(platform::GetCursor(0).column, 0);
}

TEST_F(DisplayTest, RestoreDosScreen) {
    WriteAt("second last", 24, 1, 0x1E);
    WriteAt("last", 25, 1, 0x1E);
    display.DosAttr = 0x07;
    // A shape that differs from the one Start recorded, so the check below fails unless
    // RestoreDosScreen puts 0x0607 back.
    platform::SetCursorShape(0x2000);
    RestoreDosScreen();
    EXPECT_EQ(platform::GetCursor(0).row, 23);
    EXPECT_EQ(platform::GetCursor(0).column, 0);
    EXPECT_EQ(platform::GetCursor(0).shape, 0x0607);
    // The screen has moved up by one row, leaving a blank last row in the DOS attribute and the
    // cursor on the row above it.
    EXPECT_EQ(Text(24, 1, 4), "last");
    EXPECT_EQ(Text(25, 1, 4), "    ");
    EXPECT_EQ(Cell(25, 1).attribute, 0x07);

    struct Case {
        VideoAdapter adapter;
        std::uint16_t shape;
    };
    for (const Case& c : {Case{VideoAdapter::Cga, 0x0607}, Case{VideoAdapter::Ega, 0x070A},
                          Case{VideoAdapter::Monochrome, 0x0C0D}}) {
        Start(c.adapter, 25);
        // This has to follow Start, which records a real shape. With none recorded, the shape set
        // depends on the adapter.
        display.CursorShape = NoCursorShape;
        RestoreDosScreen();
        EXPECT_EQ(platform::GetCursor(0).shape, c.shape);
    }
}

TEST_F(DisplayTest, SavedScreenShownAgainLeavesUnknownCellsAlone) {
    WriteAt("shell line", 3, 1, 0x07);
    ScreenBuffer buffer;
    ASSERT_TRUE(AllocScreenBuffer(buffer));
    SaveScreen(buffer);
    DrawTitleBand(buffer, " Tarnwick 2.23 ", 10, 14, 0x02, 0x60);
    ShowScreenBuffer(buffer);
    ShowScreenBuffer(buffer); // shown a second time: still only what was known or drawn
    EXPECT_TRUE(Known(3, 1));
    EXPECT_TRUE(Known(12, 40));
    // The buffer holds a blank for this cell, but what the terminal really shows there is not
    // known. Marking it as known would let the output paint over the shell's text.
    EXPECT_FALSE(Known(5, 1));
    EXPECT_FALSE(Known(20, 80));

    buffer.bytes[CellOffset(20, 80)] = 'Q'; // a byte changed in the buffer by hand counts too
    ShowScreenBuffer(buffer);
    EXPECT_TRUE(Known(20, 80));

    ClearScreenBuffer(buffer, 0x07); // a fresh screen replaces everything
    ShowScreenBuffer(buffer);
    // After a clear, blanks count as drawn, so a cell that was left alone until now has to be
    // painted.
    EXPECT_TRUE(Known(5, 1));
    FreeScreenBuffer(buffer);
}

TEST_F(DisplayTest, CgaCopiesSwitchTheDisplayOffAndOn) {
    ScreenBuffer buffer;
    // Allocated under the EGA and used again after the switch to the CGA, which works because both
    // screens are 4000 bytes.
    ASSERT_TRUE(AllocScreenBuffer(buffer));
    ShowScreenBuffer(buffer);
    EXPECT_EQ(platform::LastCgaModeControl(), 0x29); // untouched on an EGA
    Start(VideoAdapter::Cga, 25);
    ShowScreenBuffer(buffer);
    EXPECT_EQ(platform::LastCgaModeControl(), 0x2D);
    // Overwrites the value left by ShowScreenBuffer, so the 0x2D checked next has to come from
    // SaveScreen.
    platform::WriteCgaModeControl(0);
    SaveScreen(buffer);
    EXPECT_EQ(platform::LastCgaModeControl(), 0x2D);
    FreeScreenBuffer(buffer);
}

TEST_F(DisplayTest, ScreenOutputSendsChangesOnceAndALineEndAtTheEnd) {
    platform::FlushScreen();
    EXPECT_EQ(sent, ""); // nothing drawn yet: nothing sent
    WriteAt("Hello", 1, 1, 0x1E);
    platform::FlushScreen();
    EXPECT_NE(sent.find("Hello"), std::string::npos);
    sent.clear();
    platform::FlushScreen();
    EXPECT_EQ(sent, "");
    // This change is not flushed by the test, so FinishScreen has to send it before the line end.
    WriteAt("J", 1, 1, 0x1E);
    platform::SetCursorPosition(0, 5, 0);
    platform::FinishScreen();
    EXPECT_NE(sent.find("J"), std::string::npos);
    EXPECT_EQ(sent.substr(sent.size() - 2), "\r\n");
    EXPECT_TRUE(platform::ScreenWasDrawn());
}

TEST_F(DisplayTest, ConsoleOutputWrapsAndScrolls) {
    platform::SetCrtTextAttr(0x02);
    platform::CrtGotoXY(79, 25);
    // The a goes in column 79 and the b in column 80 of row 25. The scroll then lifts both to row
    // 24 and leaves the cursor at the start of row 25.
    platform::CrtWrite("ab"); // wraps past column 80 on the last row: a scroll
    EXPECT_EQ(Text(24, 79, 2), "ab");
    EXPECT_EQ(platform::CrtWhereX(), 1);
    EXPECT_EQ(platform::CrtWhereY(), 25);
    // The backspace lets y replace x, and the carriage return lets z replace y. The bell takes no
    // cell, so the cursor ends in column 2.
    platform::CrtWrite("x\by\rz\a");
    EXPECT_EQ(Text(25, 1, 1), "z");
    EXPECT_EQ(platform::CrtWhereX(), 2);
    platform::CrtGotoXY(0, 3); // off the screen: ignored
    EXPECT_EQ(platform::CrtWhereY(), 25);
    platform::CrtClrScr();
    // Clearing fills the screen with the current text attribute, not with 7.
    EXPECT_EQ(Cell(12, 40).attribute, 0x02);
    EXPECT_EQ(platform::CrtWhereX(), 1);
    EXPECT_EQ(platform::CrtWhereY(), 1);
}

} // namespace
