// Korvan's DOS shell (F2) on a real emulated terminal, run from shell_demo's stand-in menu: the
// way-back line and the starred prompt, the shell's cooked terminal, a line the shell adds to
// the output file followed by Korvan's next output, the menu back as it was, and "No room for
// new layer of DOS" when the shell cannot be had.
#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

constexpr std::string_view WayBack = "To return to Korvan, type EXIT and press <Enter>";

bool LocalFlag(const TestTerminal& term, tcflag_t flag) {
    const std::optional<termios> modes = term.TermiosOfPty();
    return modes && (modes->c_lflag & flag) != 0;
}

TEST(DosShell, F2RunsAShellThatAddsToTheOutputFileAndExitBringsTheMenuBack) {
    ScratchDirectory dir;
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = FixturePath("shell_demo"),
                            .args = {"--out", "OUT.TXT"},
                            .env = {{"COMSPEC", "/bin/sh"}, {"PS1", "sh$ "}},
                            .unsetEnv = {"ENV", "PROMPT"},
                            .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("Shell Demo"));
    const std::string menuRow6 = term.RowText(6);

    ASSERT_TRUE(term.Type(Key::F(2)));
    ASSERT_TRUE(term.WaitForText("*sh$ ")); // the starred PS1 of the child shell
    EXPECT_EQ(term.FindText(WayBack), (Position{1, 16}));
    EXPECT_EQ(term.FindText("Shell Demo"), std::nullopt); // the screen was cleared
    EXPECT_TRUE(LocalFlag(term, ICANON) && LocalFlag(term, ECHO))
        << "the shell's terminal is cooked";
    EXPECT_TRUE(term.CursorVisible());

    // The file is DOS's OUT.TXT, created as out.txt.
    ASSERT_TRUE(term.Type("echo child >> out.txt; echo \"prompt $PROMPT\"\r"));
    ASSERT_TRUE(term.WaitForText("prompt *$n$g"));
    ASSERT_TRUE(term.Type("exit\r"));
    ASSERT_TRUE(term.WaitForText("back 1"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(term.FindText(WayBack), std::nullopt);
    EXPECT_EQ(term.RowText(6), menuRow6); // the menu as it was, bar included
    EXPECT_EQ(term.FindText("Shell Demo")->row, 1);
    EXPECT_FALSE(LocalFlag(term, ICANON)) << "raw again after the shell";

    ASSERT_TRUE(term.Press("q"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
    EXPECT_EQ(dir.ReadFile("out.txt"), "before\r\nchild\nafter\r\n");
}

TEST(DosShell, AnOutputFileTheShellTookAwayIsReportedAfterwards) {
    ScratchDirectory dir;
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = FixturePath("shell_demo"),
                            .args = {"--out", "OUT.TXT"},
                            .env = {{"COMSPEC", "/bin/sh"}, {"PS1", "sh$ "}},
                            .unsetEnv = {"ENV"},
                            .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("Shell Demo"));
    ASSERT_TRUE(term.Type(Key::F(2)));
    ASSERT_TRUE(term.WaitForText(WayBack));
    // Typed before the shell has its terminal, the line would still hold a raw CR, not a line end.
    ASSERT_TRUE(term.WaitForText("*sh$ "));
    // A folder where the file was: it can be neither opened nor created again.
    ASSERT_TRUE(term.Type("rm out.txt; mkdir out.txt; exit\r"));
    ASSERT_TRUE(term.WaitForText("Can't open OUT.TXT ---Press any key"));
    EXPECT_EQ(term.FindText("Can't open")->row, 2);
    ASSERT_TRUE(term.Press(" "));
    ASSERT_TRUE(term.WaitForText("back 1"));
    EXPECT_EQ(term.FindText("Can't open"), std::nullopt);
    EXPECT_EQ(term.FindText("F2 DOS   q quits")->row, 2); // the menu as it was
    ASSERT_TRUE(term.Press("q"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
}

TEST(DosShell, NoRoomForTheShellShowsTheMessageAndRedrawsTheMenu) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
    };
    // 25 rows: the screen buffer takes 4000 bytes of a 4100-byte heap.
    const Case cases[] = {
        {"no heap for the copy", {{"PLATEN_HEAP", "4100"}, {"COMSPEC", "/bin/sh"}}},
        {"no command processor", {{"COMSPEC", "/nonexistent/sh"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        TestTerminal term;
        // With sounds on, as a user has them: the alarm rings and the message waits.
        ASSERT_TRUE(term.Start({.program = FixturePath("shell_demo"),
                                .args = {"--out", "OUT.TXT"},
                                .env = c.env,
                                .unsetEnv = {"PLATEN_NOSOUND"},
                                .directory = dir.Path()}));
        ASSERT_TRUE(term.WaitForText("Shell Demo"));
        ASSERT_TRUE(term.Type(Key::F(2)));
        ASSERT_TRUE(term.WaitForText("No room for new layer of DOS ---Press any key"));
        EXPECT_EQ(term.FindText("No room")->row, 2);
        EXPECT_GE(term.BellCount(), 1); // the alarm
        EXPECT_FALSE(LocalFlag(term, ICANON));
        ASSERT_TRUE(term.Type(" "));
        ASSERT_TRUE(term.WaitForText("back 1"));
        ASSERT_TRUE(term.WaitQuiet());
        EXPECT_EQ(term.FindText("No room"), std::nullopt);
        EXPECT_EQ(term.FindText("F2 DOS   q quits")->row, 2); // the menu drawn afresh
        EXPECT_EQ(term.FindText(WayBack), std::nullopt);
        ASSERT_TRUE(term.Press("q"));
        EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
        EXPECT_TRUE(term.TerminalRestored());
        EXPECT_EQ(dir.ReadFile("out.txt"), "before\r\nafter\r\n"); // reopened all the same
    }
}

} // namespace
} // namespace terminal_test
