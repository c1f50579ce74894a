// Job control of the full-screen programs on a pty, under a shell with job control: Ctrl-Z
// stops the program with the terminal in its own modes, `fg` brings it back redrawn, and a
// signal that ends Korvan also ends the shell its F2 started.
#include <csignal>
#include <unistd.h>

#include "tests/terminal/harness.h"
#include "tests/terminal/keys.h"
#include "tests/terminal/korvan_menu_support.h"

namespace terminal_test {
namespace {

TEST(JobControl, CtrlZStopsKorvanAndFgRedrawsIt) {
    ScratchDirectory dir;
    dir.WriteFile("KORVAN.DAT", SampleData("korvan.dat"));
    const std::string script =
        "'" + ProgramPath("korvan") + "'; echo \"[stopped $?]\"; read answer; fg";
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = "/bin/sh",
                            .args = {"-m", "-c", script},
                            .env = {{"PLATEN_LPT1", dir.Path() + "/lpt1.out"}},
                            .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("F1 Help"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Type(Key::Ctrl('c'))); // a key in the menu: it does not end Korvan
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_FALSE(term.FindText("[stopped"));
    ASSERT_TRUE(term.Type(Key::Ctrl('z')));
    ASSERT_TRUE(term.WaitForText("[stopped 148]")); // 128 + SIGTSTP: the shell has the terminal
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_TRUE(term.TerminalRestored());
    ASSERT_TRUE(term.Type("\r")); // the shell reads a line, then brings Korvan back
    // fg: the screen is drawn again in full, frame and all, and the keys work.
    ASSERT_TRUE(term.WaitUntil(
        [&] { return term.RowText(1).find("Korvan 2.96") != std::string::npos; }, "the redraw"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_NE(term.RowText(2).find("F1 Help"), std::string::npos) << term.ScreenDump();
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
}

// SIGTERM or SIGHUP to Korvan while its F2 shell runs ends that shell too.
TEST(JobControl, ASignalToKorvanEndsItsShell) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        ScratchDirectory dir;
        dir.WriteFile("KORVAN.DAT", SampleData("korvan.dat"));
        // Korvan is a job of a login shell that stays, as when a user runs it, rather than
        // the session leader, whose end would hang up the whole terminal anyway.
        const std::string script = "'" + ProgramPath("korvan") + "'; echo korvan-ended; sleep 10";
        TestTerminal term;
        ASSERT_TRUE(term.Start({.program = "/bin/sh",
                                .args = {"-m", "-c", script},
                                .env = {{"PLATEN_LPT1", dir.Path() + "/lpt1.out"},
                                        {"COMSPEC", "/bin/sh"},
                                        {"PS1", "sh$ "}},
                                .unsetEnv = {"ENV", "PROMPT"},
                                .directory = dir.Path()}));
        ASSERT_TRUE(term.WaitForText("F1 Help"));
        ASSERT_TRUE(term.WaitQuiet());
        ASSERT_TRUE(term.Type(Key::F(2)));
        ASSERT_TRUE(term.WaitForText("*sh$ "));
        ASSERT_TRUE(
            term.Type("echo $$ > shell.pid; echo $PPID > korvan.pid; echo pid-wr''itten\r"));
        ASSERT_TRUE(term.WaitForText("pid-written")); // the shell's answer, not the typed line
        const pid_t shell = std::stoi("0" + dir.ReadFile("shell.pid"));
        ASSERT_GT(shell, 0);
        ASSERT_TRUE(term.WaitQuiet());
        const pid_t korvan = std::stoi("0" + dir.ReadFile("korvan.pid"));
        ASSERT_GT(korvan, 0);
        ::kill(korvan, signal);
        ASSERT_TRUE(term.WaitForText("korvan-ended"));
        bool shellEnded = false;
        for (int i = 0; i < 300 && !shellEnded; ++i) {
            shellEnded = ::kill(shell, 0) != 0;
            if (!shellEnded) ::usleep(10'000);
        }
        EXPECT_TRUE(shellEnded);
        if (!shellEnded) ::kill(shell, SIGKILL);
        term.Kill();
    }
}

} // namespace
} // namespace terminal_test
