// The renderer against a strict fake terminal: attribute colours, diff sizes, unknown cells,
// scrolls, clipping, cursor, blink mode and the exit line end.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/screen_renderer.h"
#include "platform/sgr.h"
#include "platform/text_memory.h"
#include "tests/unit/screen_fake_terminal.h"

namespace {

using platform::AttributeToSgr;
using platform::RenderInput;
using platform::ScreenRenderer;
using platform::SgrColours;
using screen_test::FakeTerminal;

TEST(AttributeToSgr, MapsPcColoursToAnsi) {
    struct Case {
        std::uint8_t attr;
        bool blinkOn;
        SgrColours expected;
    };
    const Case cases[] = {
        {0x07, true, {39, 49, false}}, // the DOS screen's own: the terminal's defaults
        {0x07, false, {39, 49, false}},  {0x87, true, {39, 49, true}},
        {0x87, false, {37, 100, false}}, // bit 7 as a bright background
        {0x01, true, {34, 40, false}},   // PC blue is ANSI 4
        {0x04, true, {31, 40, false}},   // PC red is ANSI 1
        {0x02, true, {32, 40, false}},   {0x06, true, {33, 40, false}},
        {0x03, true, {36, 40, false}},   {0x05, true, {35, 40, false}},
        {0x08, true, {90, 40, false}}, // intensity: bright colours
        {0x0F, true, {97, 40, false}},   {0x1E, true, {93, 44, false}},
        {0x60, true, {30, 43, false}},   {0x70, true, {30, 47, false}},
        {0x17, true, {37, 44, false}}, // light grey on another background is not the default
        {0x00, true, {30, 40, false}},   {0xF0, true, {30, 47, true}},
        {0xF0, false, {30, 107, false}}, {0xCF, false, {97, 101, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AttributeToSgr(c.attr, c.blinkOn), c.expected)
            << "attr " << int(c.attr) << " blinkOn " << c.blinkOn;
    }
}

TEST(AppendSgrChange, SendsOnlyWhatDiffers) {
    const std::string CSI = "\x1b[";
    struct Case {
        bool known;
        SgrColours from, to;
        std::string expected;
    };
    const Case cases[] = {
        {false, {}, {32, 40, false}, CSI + "0;32;40m"},
        {false, {}, {}, CSI + "0m"},
        {true, {32, 40, false}, {32, 40, false}, ""},
        {true, {32, 40, false}, {93, 40, false}, CSI + "93m"},
        {true, {32, 40, false}, {32, 44, true}, CSI + "44;5m"},
        {true, {32, 40, true}, {32, 40, false}, CSI + "25m"},
        {true, {32, 40, true}, {}, CSI + "0m"},
    };
    for (const Case& c : cases) {
        std::string out;
        platform::AppendSgrChange(out, c.known, c.from, c.to);
        EXPECT_EQ(out, c.expected);
    }
}

// Text memory of 25 rows and a renderer drawing into a fake terminal.
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::ResetTextMemory(25); }

    void Put(int row, int column, std::uint8_t character, std::uint8_t attr) {
        const std::uint8_t cell[2] = {character, attr};
        platform::StoreTextMemory(static_cast<std::size_t>(row) * 160 + 2 * column, cell, 2);
    }

    RenderInput Input() {
        RenderInput input;
        input.memory = platform::ViewTextMemory();
        input.scrolls = platform::PendingTextScrolls();
        input.scrollsComplete = platform::PendingTextScrollsComplete();
        input.cursorRow = cursorRow;
        input.cursorColumn = cursorColumn;
        input.cursorVisible = cursorVisible;
        input.blinkOn = blinkOn;
        input.terminalRows = terminal.Rows();
        input.terminalColumns = terminal.Columns();
        return input;
    }

    // One frame: rendered, fed to the terminal, and returned.
    std::string Frame() {
        std::string out;
        const RenderInput input = Input();
        renderer.Render(input, out);
        platform::ClearPendingTextScrolls();
        EXPECT_LE(out.size(), ScreenRenderer::FrameCapacity(input.memory.rows));
        terminal.Feed(out);
        return out;
    }

    // Every known cell in view shows its glyph in its colours; no unknown cell was painted.
    void ExpectTerminalShowsTextMemory() {
        const platform::TextMemoryView view = platform::ViewTextMemory();
        for (int r = 0; r < std::min(view.rows, terminal.Rows()); ++r) {
            for (int c = 0; c < std::min(80, terminal.Columns()); ++c) {
                const std::size_t i = static_cast<std::size_t>(r) * 80 + c;
                const screen_test::FakeCell& cell = terminal.At(r, c);
                if (!view.known[i]) {
                    EXPECT_FALSE(cell.painted) << "unknown cell painted at " << r << "," << c;
                    continue;
                }
                const std::uint8_t ch = view.bytes[2 * i], attr = view.bytes[2 * i + 1];
                // A blank the terminal scrolled in needs no painting when it is what memory has.
                ASSERT_EQ(cell.character, platform::Cp437GlyphToUnicode(ch)) << r << "," << c;
                ASSERT_EQ(cell.colours, AttributeToSgr(attr, blinkOn)) << r << "," << c;
            }
        }
    }

    void FillScreen(std::uint8_t attr) {
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c)
                Put(r, c, static_cast<std::uint8_t>('A' + (r + c) % 26), attr);
    }

    FakeTerminal terminal{25, 80};
    ScreenRenderer renderer;
    int cursorRow = 0, cursorColumn = 0;
    bool cursorVisible = true, blinkOn = true;
};

TEST_F(RendererTest, FullScreenThenOneCellChange) {
    FillScreen(0x1E);
    const std::string full = Frame();
    ExpectTerminalShowsTextMemory();
    EXPECT_LT(full.size(), 2000u + 25 * 8 + 64); // one byte a cell, a move a row, a few extras
    EXPECT_EQ(full.find("\x1b[?2026h"), 0u);     // a big frame is one synchronized update

    Put(10, 10, 'z', 0x1E);
    EXPECT_EQ(Frame(), "\x1b[11;11H\x1b[93;44mz\x1b[0m\x1b[H");
    ExpectTerminalShowsTextMemory();
    EXPECT_EQ(Frame(), ""); // nothing new: nothing sent
}

TEST_F(RendererTest, NeighbouringCellsNeedNoMoveAndShortGapsAreRewritten) {
    FillScreen(0x07);
    Frame();
    Put(3, 5, 'x', 0x07);
    Put(3, 6, 'y', 0x07);
    Put(3, 8, 'w', 0x07);  // one unchanged cell between: written again rather than jumped
    Put(3, 40, 'v', 0x07); // far: CUF
    const std::string out = Frame();
    EXPECT_EQ(out, "\x1b[4;6Hxy" + std::string(1, static_cast<char>('A' + (3 + 7) % 26)) +
                       "w\x1b[31Cv\x1b[H");
    ExpectTerminalShowsTextMemory();
}

TEST_F(RendererTest, UnknownCellsAreNeverDrawn) {
    for (int c = 0; c < 80; ++c)
        Put(5, c, '-', 0x02);
    Frame();
    ExpectTerminalShowsTextMemory();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            EXPECT_EQ(terminal.At(r, c).painted, r == 5);

    renderer.Invalidate(); // as after a child program: a full redraw, still of known cells only
    Frame();
    ExpectTerminalShowsTextMemory();
}

TEST_F(RendererTest, CursorIsPlacedOnlyWhenTheProgramMovedIt) {
    Put(0, 0, 'a', 0x07);
    Frame();
    EXPECT_EQ(Frame(), "");
    cursorRow = 12, cursorColumn = 4;
    EXPECT_EQ(Frame(), "\x1b[13;5H");
    cursorVisible = false;
    EXPECT_EQ(Frame(), "\x1b[?25l");
    cursorVisible = true, cursorRow = 24;
    EXPECT_EQ(Frame(), "\x1b[25;5H\x1b[?25h");
    cursorRow = 25; // below the last row: hidden
    EXPECT_EQ(Frame(), "\x1b[?25l");
    EXPECT_FALSE(terminal.CursorVisible());
}

TEST_F(RendererTest, ClipsToASmallerTerminal) {
    terminal = FakeTerminal{10, 40};
    FillScreen(0x4F);
    cursorRow = 20; // outside the window: hidden rather than placed
    const std::string out = Frame();
    ExpectTerminalShowsTextMemory();
    EXPECT_FALSE(terminal.CursorVisible());
    EXPECT_LT(out.size(), 10u * 40 + 10 * 10 + 64);
}

TEST_F(RendererTest, ResizeRedrawsForTheNewWindow) {
    terminal = FakeTerminal{10, 40};
    FillScreen(0x30);
    Frame();
    terminal = FakeTerminal{25, 80};
    renderer.Invalidate();
    Frame();
    ExpectTerminalShowsTextMemory();
    for (int r = 0; r < 25; ++r)
        EXPECT_TRUE(terminal.At(r, 79).painted);
}

TEST_F(RendererTest, FullWidthScrollsMoveTheShellTextAlong) {
    for (int c = 0; c < 80; ++c)
        Put(20, c, '=', 0x1F);
    Frame();
    platform::ScrollTextWindowUp(0, 0, 24, 79, 3, 0x07); // three line ends on the last row
    const std::string out = Frame();
    EXPECT_EQ(terminal.LinesScrolledOff(), 3);
    EXPECT_EQ(out.find("\x1b[r"), std::string::npos); // the whole screen: no margins needed
    ExpectTerminalShowsTextMemory();
    EXPECT_EQ(terminal.At(17, 0).character, U'=');
    EXPECT_EQ(terminal.At(10, 0).character, U's'); // the shell's text, moved up, never drawn

    // The two bottom rows, as RestoreDosScreen scrolls them: a region, the rest untouched.
    Put(23, 0, 'x', 0x07);
    Put(24, 0, 'y', 0x07);
    Frame();
    platform::ScrollTextWindowUp(23, 0, 24, 79, 1, 0x07);
    const std::string region = Frame();
    EXPECT_NE(region.find("\x1b[24;25r"), std::string::npos);
    EXPECT_NE(region.find("\x1b[r"), std::string::npos);
    ExpectTerminalShowsTextMemory();
    EXPECT_EQ(terminal.At(23, 0).character, U'y');
    EXPECT_EQ(terminal.At(17, 0).character, U'=');
}

TEST_F(RendererTest, BlinkModeChangeRedrawsOnlyBit7Cells) {
    Put(0, 0, 'a', 0x07);
    Put(0, 1, 'b', 0xF0);
    Frame();
    blinkOn = false;
    const std::string out = Frame();
    EXPECT_EQ(out, "\x1b[;2H\x1b[30;107mb\x1b[0m\x1b[H");
    ExpectTerminalShowsTextMemory();
}

TEST_F(RendererTest, FinishLeavesOneLineEndAtTheCursor) {
    std::string out;
    renderer.Finish(Input(), out);
    EXPECT_EQ(out, ""); // nothing was drawn: nothing to tidy

    Put(0, 0, 'a', 0x1E);
    cursorVisible = false;
    Frame();
    out.clear();
    renderer.Finish(Input(), out);
    EXPECT_EQ(out, "\x1b[25H\x1b[?25h\r\n");
}

TEST_F(RendererTest, RandomEditsAlwaysEndInTheRightScreen) {
    std::mt19937 random(12345);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 400; ++step) {
        switch (pick(6)) {
        case 0:
        case 1: { // a run of cells, as a writer stores them
            const int row = pick(25), column = pick(80), length = 1 + pick(100);
            const auto attr = static_cast<std::uint8_t>(pick(256));
            for (int k = 0; k < length; ++k) {
                const int at = row * 80 + column + k;
                if (at >= 25 * 80) break;
                Put(at / 80, at % 80, static_cast<std::uint8_t>(pick(256)), attr);
            }
            break;
        }
        case 2: { // a full-width scroll
            const int top = pick(25), bottom = top + pick(25 - top);
            platform::ScrollTextWindowUp(top, 0, bottom, 79, 1 + pick(3),
                                         static_cast<std::uint8_t>(pick(256)));
            break;
        }
        case 3:
            blinkOn = !blinkOn;
            break;
        case 4:
            cursorRow = pick(27), cursorColumn = pick(80);
            break;
        default:
            break;
        }
        if (pick(3) == 0) {
            Frame();
            ASSERT_NO_FATAL_FAILURE(ExpectTerminalShowsTextMemory()) << "step " << step;
        }
    }
}

TEST_F(RendererTest, WorstCaseFrameFitsTheCapacity) {
    // Every cell a different colour with bit 7 and a three-byte glyph, every other one changed.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            Put(r, c, 0xC9, static_cast<std::uint8_t>(0x80 | ((r * 80 + c) & 0x7F)));
    Frame();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; c += 2)
            Put(r, c, 0xBB, static_cast<std::uint8_t>((r * 80 + c) & 0x7F));
    Frame(); // Frame checks the capacity
    ExpectTerminalShowsTextMemory();
}

} // namespace
