// The terminal harness tested on echo_keys, a test-only program that draws a framed screen
// and shows the bytes of the keys it gets, and on the shell for the launch settings.
#include <signal.h>

#include <gtest/gtest-spi.h>

#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

using namespace std::chrono_literals;

// Checks the harness against expected screens, bytes and exit statuses. Two tests need no child
// and compare key sequences and PC attribute bytes with literals. The others start a program on a
// pty of its own, through StartEchoKeys or Start directly, then wait, then compare. Waiting comes
// first because the screen changes only while the harness pumps, and checks of what a program
// leaves behind follow WaitExit, which reads the remaining output. EchoKeys passes no columns, so
// its launches are 80 wide.
Launch EchoKeys(std::vector<std::string> args = {}, int rows = 25) {
    return {.program = FixturePath("echo_keys"), .args = std::move(args), .rows = rows};
}

// Starts echo_keys and waits for its first full screen (the cursor reply is drawn last).
void StartEchoKeys(TestTerminal& term, const Launch& launch) {
    // ASSERT_* leaves the function with a plain return, so this helper has to be void. WaitForText
    // before WaitQuiet matters: a program that has drawn nothing yet is quiet too.
    ASSERT_TRUE(term.Start(launch));
    ASSERT_TRUE(term.WaitForText("stdout "));
    ASSERT_TRUE(term.WaitQuiet());
}

TEST(Keys, SequencesAreThoseXtermSends) {
    // Modifiers are sent as 1 plus Shift 1, Alt 2, Ctrl 4, so Ctrl with Shift on Home gives 1 + 4
    // + 1 = 6. F(13) is expected to yield an empty string, and CtrlEnter keeps its 5 when Shift is
    // added. Ctrl flips bit 0x40 of the upper-case character: 'C' is 0x43 and gives 0x03, '?' is
    // 0x3f and gives 0x7f.
    const struct {
        std::string actual, expected;
    } cases[] = {
        {Key::F(1), "\x1bOP"},
        {Key::F(4), "\x1bOS"},
        {Key::F(5), "\x1b[15~"},
        {Key::F(6), "\x1b[17~"},
        {Key::F(10), "\x1b[21~"},
        {Key::F(11), "\x1b[23~"},
        {Key::F(12), "\x1b[24~"},
        {Key::F(13), ""},
        {Key::F(1, Mod::Shift), "\x1b[1;2P"},
        {Key::F(10, Mod::Ctrl), "\x1b[21;5~"},
        {Key::F(3, Mod::Alt), "\x1b[1;3R"},
        {Key::WithMods(Key::Up, Mod::Ctrl), "\x1b[1;5A"},
        {Key::WithMods(Key::Home, Mod::Ctrl | Mod::Shift), "\x1b[1;6H"},
        {Key::WithMods(Key::Delete, Mod::Alt), "\x1b[3;3~"},
        {Key::WithMods(Key::Up, Mod::None), "\x1b[A"},
        {Key::WithMods(Key::CtrlEnter, Mod::Shift), "\x1b[27;5;13~"},
        {Key::Ctrl('a'), "\x01"},
        {Key::Ctrl('C'), "\x03"},
        {Key::Ctrl('['), "\x1b"},
        {Key::Ctrl('?'), "\x7f"},
        {Key::Alt("x"), "\x1bx"},
        {Key::Application(Key::Up), "\x1bOA"},
        {Key::Application(Key::Delete), "\x1b[3~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(PcAttributeOfCell, ReadsTheCgaAttributeBack) {
    auto cell = [](Colour fg, Colour bg) {
        Cell c;
        c.foreground = fg;
        c.background = bg;
        return c;
    };
    // White 7 stays 7 when bits 0 and 2 are swapped, bold adds 8, and blue 4 becomes 1 in the high
    // nibble: 0x1F.
    Cell boldWhiteOnBlue = cell(Colour::Indexed(Ansi::White), Colour::Indexed(Ansi::Blue));
    boldWhiteOnBlue.bold = true;
    // Yellow 3 (binary 011) becomes 6 (110), red 1 becomes 4, and blink adds 0x80: 0x80 + 0x40 + 6
    // = 0xC6.
    Cell blinking = cell(Colour::Indexed(Ansi::Yellow), Colour::Indexed(Ansi::Red));
    blinking.blink = true;
    Cell reversed = cell(Colour::Default(), Colour::Default());
    reversed.reverse = true;
    // The bright cases reach the same bits without bold or blink: index 14 is cyan 6, read as 3,
    // plus 8, hence 0x1B on blue; bright blue as background is 1 plus bit 7, hence 0x90. Index 202
    // and RGB lie outside the 16 colours, so there is no byte to return.
    const struct {
        Cell cell;
        std::optional<std::uint8_t> attribute;
    } cases[] = {
        {cell(Colour::Default(), Colour::Default()), 0x07},
        {boldWhiteOnBlue, 0x1F},
        {cell(Colour::Indexed(Ansi::Bright + Ansi::Cyan), Colour::Indexed(Ansi::Blue)), 0x1B},
        {cell(Colour::Indexed(Ansi::Black), Colour::Indexed(Ansi::Bright + Ansi::Blue)), 0x90},
        {blinking, 0xC6},
        {reversed, 0x70},
        {cell(Colour::Indexed(202), Colour::Default()), std::nullopt},
        {cell(Colour::Rgb(1, 2, 3), Colour::Default()), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PcAttribute(c.cell), c.attribute) << testing::PrintToString(c.cell);
}

TEST(TestTerminal, ReadsCharactersAndAttributes) {
    TestTerminal term;
    StartEchoKeys(term, EchoKeys());

    EXPECT_EQ(term.TextAt(1, 1, 3), "╔══");
    EXPECT_EQ(term.TextAt(1, 4, 11), " Echo Keys ");
    EXPECT_EQ(term.TextAt(1, 78, 3), "══╗");
    EXPECT_EQ(term.RowText(2), "║" + std::string(78, ' ') + "║");
    EXPECT_EQ(term.RowText(2, Trim::None), term.RowText(2));
    EXPECT_EQ(term.RowText(5), "║ ░▒▓█▄▀■·" + std::string(69, ' ') + "║");
    EXPECT_EQ(term.CellAt(1, 1).character, U'╔');
    EXPECT_EQ(term.CellAt(5, 3).character, U'░');

    const Cell frame = term.CellAt(1, 2);
    EXPECT_EQ(frame.foreground, Colour::Indexed(Ansi::White));
    EXPECT_EQ(frame.background, Colour::Indexed(Ansi::Blue));
    EXPECT_TRUE(frame.bold);
    EXPECT_EQ(PcAttribute(frame), 0x1F);
    const Cell title = term.CellAt(1, 5);
    EXPECT_TRUE(title.reverse);
    EXPECT_FALSE(title.bold);
    EXPECT_EQ(title.background, Colour::Default());

    // Row 4: "bold blink reverse brightbg fg202 rgb red/green" from column 3.
    const auto at = [&](std::string_view word) { return term.FindText(word).value_or(Position{}); };
    EXPECT_EQ(at("bold"), (Position{4, 3}));
    EXPECT_TRUE(term.CellAt(4, 3).bold);
    EXPECT_TRUE(term.CellAt(4, at("blink").column).blink);
    EXPECT_FALSE(term.CellAt(4, at("blink").column).bold);
    EXPECT_TRUE(term.CellAt(4, at("reverse").column).reverse);
    EXPECT_EQ(term.CellAt(4, at("brightbg").column).background,
              Colour::Indexed(Ansi::Bright + Ansi::Blue));
    EXPECT_EQ(term.CellAt(4, at("fg202").column).foreground, Colour::Indexed(202));
    EXPECT_EQ(term.CellAt(4, at("rgb").column).foreground, Colour::Rgb(10, 20, 30));
    const Cell redGreen = term.CellAt(4, at("red/green").column);
    EXPECT_EQ(redGreen.foreground, Colour::Indexed(Ansi::Red));
    EXPECT_EQ(redGreen.background, Colour::Indexed(Ansi::Green));
    // The blank between two words must equal a default Cell, which checks all its fields at once:
    // no colour or attribute may linger.
    const Cell plain = term.CellAt(4, at("blink").column - 1);
    EXPECT_EQ(plain, Cell{});

    // The program asked where the cursor was; the emulator's reply went back through the pty.
    EXPECT_EQ(term.RowText(6), "║ cursor reply 6;3" + std::string(61, ' ') + "║");
    EXPECT_TRUE(term.FindText("stdout is the terminal"));
    EXPECT_FALSE(term.CursorVisible());
    EXPECT_FALSE(term.AltScreen());
    EXPECT_TRUE(MatchesGolden(term.ScreenDump(), "echo_keys_80x25.txt"));
}

class Sizes : public testing::TestWithParam<int> {};

TEST_P(Sizes, ChildSeesTheSizeOfThePty) {
    const int rows = GetParam();
    TestTerminal term;
    StartEchoKeys(term, EchoKeys({}, rows));
    EXPECT_EQ(term.Rows(), rows);
    EXPECT_EQ(term.Columns(), 80);
    EXPECT_TRUE(term.FindText("size 80x" + std::to_string(rows)));
    EXPECT_EQ(term.CellAt(rows, 1).character, U'╚');
    EXPECT_EQ(term.CellAt(rows, 80).character, U'╝');
    EXPECT_EQ(term.CellAt(rows - 1, 80).character, U'║');
    // Writing to the last cell of the bottom row could scroll the screen by a line; an empty list
    // shows that it did not.
    EXPECT_EQ(term.ScrolledOff().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(TestTerminal, Sizes, testing::Values(25, 43, 50));

TEST(TestTerminal, TypedKeysArriveAsTheirBytes) {
    TestTerminal term;
    StartEchoKeys(term, EchoKeys());
    const struct {
        std::string key, hex;
    } cases[] = {
        {"a", "61"},
        {std::string(Key::Up), "1b 5b 41"},
        {std::string(Key::Home), "1b 5b 48"},
        {std::string(Key::Delete), "1b 5b 33 7e"},
        {Key::F(1), "1b 4f 50"},
        {Key::F(12), "1b 5b 32 34 7e"},
        {Key::F(5, Mod::Ctrl), "1b 5b 31 35 3b 35 7e"},
        {Key::WithMods(Key::Left, Mod::Ctrl), "1b 5b 31 3b 35 44"},
        {Key::Ctrl('c'), "03"}, // raw mode: no SIGINT, the byte arrives
        {Key::Ctrl('z'), "1a"},
        {Key::Alt("x"), "1b 78"},
        {std::string(Key::Enter), "0d"},
        {"é", "c3 a9"},
    };
    int count = 0;
    for (const auto& c : cases) {
        // Type returns when the pty has the bytes, and the program may not have read them by then;
        // hence the wait for the row.
        ASSERT_TRUE(term.Type(c.key));
        // The running number ties the row to this key, so a row left from the key before cannot
        // match: the second case waits for "keys #2: 1b 5b 41".
        const std::string row = "keys #" + std::to_string(++count) + ": " + c.hex;
        EXPECT_TRUE(term.WaitForText(row)) << "key " << testing::PrintToString(c.key);
    }
    // A lone Esc, pressed and given time to settle, arrives alone.
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_TRUE(term.FindText("keys #" + std::to_string(++count) + ": 1b")) << term.ScreenDump();
}

TEST(TestTerminal, ExitStatusAndRestoredTerminal) {
    TestTerminal term;
    StartEchoKeys(term, EchoKeys({"--status", "3"}));
    EXPECT_TRUE(term.Running());
    ASSERT_TRUE(term.Type("q"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(3));
    EXPECT_FALSE(term.Running());
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(3)); // asked again: the same answer
    EXPECT_TRUE(term.TerminalRestored());
    const auto modes = term.TermiosOfPty();
    ASSERT_TRUE(modes.has_value());
    EXPECT_TRUE(modes->c_lflag & ICANON);
    EXPECT_TRUE(modes->c_lflag & ECHO);
    EXPECT_TRUE(term.CursorVisible());
    // The last output is a line end, after the cursor was put on row 10.
    EXPECT_TRUE(term.Output().ends_with("\r\n"));
    EXPECT_EQ(term.CursorPosition(), (Position{11, 1}));
    // The screen stays as the program left it.
    EXPECT_TRUE(term.FindText("Echo Keys"));
}

TEST(TestTerminal, NoticesATerminalLeftRaw) {
    TestTerminal term;
    StartEchoKeys(term, EchoKeys({"--leave-raw"}));
    ASSERT_TRUE(term.Type("q"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    const auto restored = term.TerminalRestored();
    EXPECT_FALSE(restored);
    EXPECT_NE(std::string(restored.message()).find("ICANON"), std::string::npos)
        << restored.message();
    EXPECT_NE(std::string(restored.message()).find("cursor hidden"), std::string::npos);
    EXPECT_FALSE(term.TermiosOfPty()->c_lflag & ECHO);
}

TEST(TestTerminal, HungChildIsKilledAndTheTestFails) {
    TestTerminal term;
    StartEchoKeys(term, EchoKeys({"--hang"}));
    ASSERT_TRUE(term.Type("q"));
    term.SendSignal(SIGTERM);
    ExitStatus status;
    // WaitExit reports the time-out with ADD_FAILURE; the macro catches that failure and itself
    // fails when there is none or the text differs, so this test can pass.
    EXPECT_NONFATAL_FAILURE(status = term.WaitExit(300ms), "did not end within");
    EXPECT_TRUE(status.timedOut);
    EXPECT_EQ(status.signal, SIGKILL);
    EXPECT_FALSE(term.Running());
}

TEST(TestTerminal, SignalEndsTheChild) {
    TestTerminal term;
    StartEchoKeys(term, EchoKeys());
    term.SendSignal(SIGTERM);
    // The comparison covers the whole status: signal SIGTERM, exited false, code -1 and timedOut
    // false, so a child killed on time-out would not match.
    EXPECT_EQ(term.WaitExit(), ExitStatus::Signal(SIGTERM));
}

TEST(TestTerminal, WaitForTextFailsWithTheScreen) {
    TestTerminal term;
    StartEchoKeys(term, EchoKeys());
    const auto result = term.WaitForText("never shown", 200ms);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("screen 25x80, cursor"), std::string::npos);
    ASSERT_TRUE(term.Type("q"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_FALSE(term.WaitForText("never shown")); // ended: fails at once, does not wait
}

TEST(TestTerminal, StdoutToAFileWhileTheScreenUsesTheTerminal) {
    ScratchDirectory scratch;
    TestTerminal term;
    Launch launch = EchoKeys({"--stdout", "report line"});
    // The pty is still the controlling terminal, since login_tty comes before the redirection, so
    // a program can draw on /dev/tty while descriptor 1 is the file.
    launch.stdoutFile = scratch.Path() + "/out.txt";
    StartEchoKeys(term, launch);
    EXPECT_TRUE(term.FindText("stdout redirected"));
    EXPECT_FALSE(term.FindText("report line"));
    ASSERT_TRUE(term.Type("q"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_EQ(scratch.ReadFile("out.txt"), "report line\n");
}

TEST(TestTerminal, BellAndResize) {
    TestTerminal term;
    StartEchoKeys(term, EchoKeys());
    ASSERT_TRUE(term.Press("b"));
    EXPECT_EQ(term.BellCount(), 1);
    term.Resize(43, 80);
    // The new size may show before the frame is finished, so the corner is checked only once the
    // output has settled.
    ASSERT_TRUE(term.WaitForText("size 80x43"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(term.CellAt(43, 80).character, U'╝');
}

TEST(TestTerminal, LaunchSettingsReachTheChild) {
    ScratchDirectory scratch;
    TestTerminal term;
    // The size variables of the test's own terminal must not reach the child.
    setenv("COLUMNS", "132", 1);
    ASSERT_TRUE(
        term.Start({.program = "/bin/sh",
                    .args = {"-c", "echo \"[$TERM] [$GREETING] [${COLUMNS-unset}] [$(pwd)] [$1]\"",
                             "sh", "arg one"},
                    .env = {{"GREETING", "hello there"}},
                    .directory = scratch.Path()}));
    // Start has copied the environment by the time it returns, so the variable can go before the
    // child prints.
    unsetenv("COLUMNS");
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    // ${COLUMNS-unset} gives the word only for a variable that is not set, not for an empty one.
    // The fixed parts take 51 columns, so the directory's path can have up to 29 characters before
    // the row wraps at 80.
    EXPECT_EQ(term.RowText(1),
              "[xterm-256color] [hello there] [unset] [" + scratch.Path() + "] [arg one]");
}

TEST(TestTerminal, LinesScrolledOffTheTop) {
    TestTerminal term;
    ASSERT_TRUE(
        term.Start({.program = "/bin/sh",
                    .args = {"-c", "i=1; while [ $i -le 30 ]; do echo line$i; i=$((i+1)); done"}}));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    // Thirty lines and the line end after the last need 31 rows; with 25 on the screen, 31 - 25 =
    // 6 are pushed off, line1 to line6, and the cursor stands on the empty row 25.
    ASSERT_EQ(term.ScrolledOff().size(), 6u);
    EXPECT_EQ(term.ScrolledOff().front(), "line1");
    EXPECT_EQ(term.RowText(1), "line7");
    EXPECT_EQ(term.RowText(24), "line30");
    EXPECT_EQ(term.CursorPosition(), (Position{25, 1}));
}

TEST(TestTerminal, ProgramThatCannotRun) {
    TestTerminal term;
    // Start succeeds, as the fork did; execve fails later in the child, which prints the message
    // and ends with 127.
    ASSERT_TRUE(term.Start({.program = "/nonexistent/program"}));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(127));
    EXPECT_TRUE(term.FindText("cannot run /nonexistent/program"));
}

} // namespace
} // namespace terminal_test
