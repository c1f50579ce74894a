// Platen's screens on a real emulated terminal, drawn by screen_demo with the screen toolkit:
// frames of the four styles, the title band, attributed and centred text, blinking versus
// bright backgrounds, the screen sizes, and the DOS screen and terminal left after exit.
#include <signal.h>

#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

void StartDemo(TestTerminal& term, std::vector<std::string> args = {}, int rows = 25) {
    ASSERT_TRUE(
        term.Start({.program = FixturePath("screen_demo"), .args = std::move(args), .rows = rows}));
    ASSERT_TRUE(term.WaitForText("q or Esc ends"));
    ASSERT_TRUE(term.WaitQuiet());
}

std::optional<std::uint8_t> AttributeAt(const TestTerminal& term, int row, int column) {
    return PcAttribute(term.CellAt(row, column));
}

TEST(Screen, WholeScreenMatchesGolden) {
    TestTerminal term;
    StartDemo(term);
    EXPECT_TRUE(MatchesGolden(term.ScreenDump(), "screen_demo_80x25.txt"));
}

TEST(Screen, FramesOfTheFourStyles) {
    TestTerminal term;
    StartDemo(term);
    const struct {
        const char* style;
        int top, left, bottom, right;
        std::string_view corners, horizontal,
            vertical; // top left, top right, bottom left, bottom right
    } frames[] = {
        {"double", 5, 1, 11, 39, "╔╗╚╝", "═", "║"},
        {"single", 5, 42, 11, 80, "┌┐└┘", "─", "│"},
        {"single sides, double lines", 13, 1, 15, 39, "╒╕╘╛", "═", "│"},
        {"double sides, single lines", 13, 42, 15, 80, "╓╖╙╜", "─", "║"},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.style);
        const std::string corners = term.TextAt(f.top, f.left, 1) + term.TextAt(f.top, f.right, 1) +
                                    term.TextAt(f.bottom, f.left, 1) +
                                    term.TextAt(f.bottom, f.right, 1);
        EXPECT_EQ(corners, f.corners);
        EXPECT_EQ(term.TextAt(f.top, f.left + 1, 1), f.horizontal);
        EXPECT_EQ(term.TextAt(f.bottom, f.right - 1, 1), f.horizontal);
        EXPECT_EQ(term.TextAt(f.top + 1, f.left, 1), f.vertical);
        EXPECT_EQ(term.TextAt(f.bottom - 1, f.right, 1), f.vertical);
    }
    EXPECT_EQ(AttributeAt(term, 5, 1), 0x1B);
    EXPECT_EQ(AttributeAt(term, 11, 80), 0x4E);
    // The inside of a frame is not touched: it keeps the cleared screen's attribute.
    EXPECT_EQ(term.TextAt(6, 2, 37), std::string(37, ' '));
    EXPECT_EQ(AttributeAt(term, 6, 2), 0x07);
}

TEST(Screen, TitleBand) {
    TestTerminal term;
    StartDemo(term);
    EXPECT_EQ(term.TextAt(1, 1, 16), "╒═ Screen Demo ═");
    EXPECT_EQ(term.TextAt(1, 80, 1), "╕");
    EXPECT_EQ(term.TextAt(3, 1, 2), "╘═");
    EXPECT_EQ(term.TextAt(3, 80, 1), "╛");
    EXPECT_EQ(term.TextAt(2, 1, 1), "│");
    EXPECT_EQ(term.TextAt(2, 80, 1), "│");
    EXPECT_EQ(AttributeAt(term, 1, 3), 0x1E); // the title in the frame's attribute
    EXPECT_EQ(AttributeAt(term, 1, 80), 0x1E);
    EXPECT_EQ(AttributeAt(term, 2, 2), 0x17); // the fill, columns 2-79
    EXPECT_EQ(AttributeAt(term, 2, 79), 0x17);
    EXPECT_EQ(term.FindText("frames, attributes and title bands"), (Position{2, 24}));
    EXPECT_EQ(AttributeAt(term, 2, 24), 0x1F);
}

TEST(Screen, AttributedAndCentredText) {
    TestTerminal term;
    StartDemo(term);
    EXPECT_EQ(term.TextAt(7, 3, 21), "Plain Emphasized base");
    const struct {
        int row, column;
        std::uint8_t attribute;
    } cells[] = {
        {7, 3, 0x1F},   {7, 8, 0x1F},   // "Plain " in the leading pair's attribute
        {7, 9, 0x1E},   {7, 19, 0x1E},  // "Emphasized "
        {7, 20, 0x1F},  {7, 23, 0x1F},  // back to the base attribute
        {17, 21, 0x70}, {17, 60, 0x70}, // the band of 40 cells round the centred text
        {17, 33, 0x70}, {25, 1, 0x0F},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(AttributeAt(term, c.row, c.column), c.attribute)
            << "row " << c.row << " column " << c.column;
    }
    EXPECT_EQ(term.FindText("Centred in a band"), (Position{17, 33}));
    EXPECT_EQ(AttributeAt(term, 17, 20), 0x07);
    EXPECT_EQ(AttributeAt(term, 17, 61), 0x07);
    // Attribute 7, the DOS screen's own, shows in the terminal's default colours.
    const Cell plain = term.CellAt(14, 3);
    EXPECT_EQ(plain.character, U's');
    EXPECT_EQ(plain.foreground, Colour::Default());
    EXPECT_EQ(plain.background, Colour::Default());
    // Black is black, not the terminal's default background.
    EXPECT_EQ(term.CellAt(13, 1).background, Colour::Indexed(Ansi::Black));
}

TEST(Screen, BitSevenBlinksOrBrightensTheBackground) {
    const struct {
        std::vector<std::string> args;
        bool blink;
        Colour background; // of "Blinking", attribute 0x9E: yellow on blue
        const char* status;
    } modes[] = {
        {{}, true, Colour::Indexed(Ansi::Blue), "blink on"},
        {{"--bright"}, false, Colour::Indexed(Ansi::Bright + Ansi::Blue), "blink off"},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.status);
        TestTerminal term;
        StartDemo(term, mode.args);
        EXPECT_TRUE(term.FindText(mode.status));
        const Cell blinking = term.CellAt(9, 3);
        EXPECT_EQ(blinking.blink, mode.blink);
        EXPECT_EQ(blinking.background, mode.background);
        EXPECT_EQ(blinking.foreground, Colour::Indexed(Ansi::Bright + Ansi::Yellow));
        EXPECT_EQ(PcAttribute(blinking), 0x9E);
        const Cell onRed = term.CellAt(9, 44);
        EXPECT_EQ(onRed.blink, mode.blink);
        EXPECT_EQ(onRed.background,
                  Colour::Indexed(mode.blink ? Ansi::Red : Ansi::Bright + Ansi::Red));
        // Without bit 7 nothing blinks in either mode.
        EXPECT_FALSE(term.CellAt(7, 3).blink);
        EXPECT_EQ(term.CellAt(7, 3).background, Colour::Indexed(Ansi::Blue));
    }
}

class ScreenSizes : public testing::TestWithParam<int> {};

TEST_P(ScreenSizes, UsesEveryRowAndRestoresTheDosScreen) {
    const int rows = GetParam();
    TestTerminal term;
    StartDemo(term, {}, rows);
    EXPECT_TRUE(term.FindText("rows " + std::to_string(rows) + " adapter 2"));
    EXPECT_EQ(term.RowText(rows), "q or Esc ends");
    EXPECT_FALSE(term.CursorVisible()); // HideCursor put it below the last row
    ASSERT_TRUE(term.Type("q"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    // RestoreDosScreen scrolled the two bottom rows up, the last output was one line end.
    EXPECT_EQ(term.RowText(rows - 1), "q or Esc ends");
    EXPECT_EQ(term.RowText(rows), "");
    EXPECT_EQ(term.CursorPosition(), (Position{rows, 1}));
    EXPECT_TRUE(term.TerminalRestored());
    EXPECT_FALSE(term.AltScreen());
    EXPECT_TRUE(term.FindText("Screen Demo")); // the screen stays for the shell
    EXPECT_TRUE(term.ScrolledOff().empty());
}

INSTANTIATE_TEST_SUITE_P(Screen, ScreenSizes, testing::Values(25, 43, 50));

TEST(Screen, KeysReachTheProgram) {
    TestTerminal term;
    StartDemo(term);
    ASSERT_TRUE(term.Press("a"));
    EXPECT_EQ(term.RowText(21), "key 61");
    ASSERT_TRUE(term.Press(Key::Up));
    EXPECT_EQ(term.RowText(21), "key ext 48");
    ASSERT_TRUE(term.Press(Key::F(10, Mod::Ctrl)));
    EXPECT_EQ(term.RowText(21), "key ext 67");
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
}

TEST(Screen, SignalRestoresTheTerminal) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        TestTerminal term;
        StartDemo(term);
        ASSERT_FALSE(term.CursorVisible());
        term.SendSignal(signal);
        EXPECT_EQ(term.WaitExit(), ExitStatus::Signal(signal));
        EXPECT_TRUE(term.TerminalRestored());
    }
}

} // namespace
} // namespace terminal_test
