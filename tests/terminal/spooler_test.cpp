// Printers that keep a program waiting: a spooler that reads nothing, a spooler that fails.
// The real programs on a pty, with LPT1 (and so PRN) a "|command" target.
#include <csignal>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/terminal/harness.h"
#include "tests/terminal/keys.h"

namespace terminal_test {
namespace {

constexpr std::string_view KorvanData =
    "Test Printer\r\nFonts\r\nBold=27,69 27,70\r\nItalic=27,52\r\n";

// A spooler that writes its pid where the test can end it, then never reads.
struct IdleSpooler {
    explicit IdleSpooler(const ScratchDirectory& dir) : pidFile(dir.Path() + "/spooler.pid") {}
    ~IdleSpooler() {
        std::ifstream in(pidFile);
        pid_t pid = 0;
        if (in >> pid && pid > 0) ::kill(pid, SIGKILL);
    }
    std::string Target() const { return "|echo $$ > '" + pidFile + "'; exec sleep 30"; }
    std::string pidFile;
};

// A signal ends the program at once, whatever the spooler does; the terminal is restored.
TEST(Spooler, SignalEndsAProgramWhoseSpoolerReadsNothing) {
    struct Case {
        const char* program;
        int signal;
    } cases[] = {{"korvan", SIGTERM}, {"korvan", SIGHUP}, {"korvan", SIGINT},
                 {"dobbrin", SIGTERM}, {"dobbrin", SIGHUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " signal " + std::to_string(c.signal));
        ScratchDirectory dir;
        dir.WriteFile("korvan.dat", KorvanData);
        dir.WriteFile("in.txt", std::string(200000, 'x')); // more than a pipe holds
        IdleSpooler spooler(dir);
        std::vector<std::string> args;
        if (std::string(c.program) == "korvan")
            args = {"+BO", "+IT"};
        else
            args = {"in.txt", "/b"};
        TestTerminal term;
        ASSERT_TRUE(term.Start({.program = ProgramPath(c.program),
                                .args = args,
                                .env = {{"PLATEN_LPT1", spooler.Target()}},
                                .unsetEnv = {"PLATEN_PRN"},
                                .directory = dir.Path()}));
        ASSERT_TRUE(term.WaitUntil([&] { return std::filesystem::exists(spooler.pidFile); }, "the spooler"));
        ASSERT_TRUE(term.WaitQuiet());
        term.SendSignal(c.signal);
        EXPECT_EQ(term.WaitExit(Milliseconds(5000)), ExitStatus::Signal(c.signal));
        EXPECT_TRUE(term.TerminalRestored());
    }
}

// Ctrl-C while korvan waits for a spooler to take the codes ends the job as the stop key does.
TEST(Spooler, StopKeyEndsKorvansWaitForASpooler) {
    ScratchDirectory dir;
    dir.WriteFile("korvan.dat", KorvanData);
    IdleSpooler spooler(dir);
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = ProgramPath("korvan"),
                            .args = {"+BO", "+IT"},
                            .env = {{"PLATEN_LPT1", spooler.Target()}},
                            .unsetEnv = {"PLATEN_PRN"},
                            .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("\"Italic ON\" sent to printer."));
    ASSERT_TRUE(term.Type(Key::Ctrl('c')));
    EXPECT_EQ(term.WaitExit(Milliseconds(5000)), ExitStatus::Code(0));
    EXPECT_TRUE(term.FindText("Simon said QUIT."));
    EXPECT_TRUE(term.TerminalRestored());
}

// Esc while F7's copy waits for a spooler that reads nothing stops the copy; the menu goes on.
TEST(Spooler, EscStopsF7sCopyIntoASpoolerThatReadsNothing) {
    ScratchDirectory dir;
    dir.WriteFile("KORVAN.DAT", KorvanData);
    dir.WriteFile("BIG.TXT", std::string(300000, 'x'));
    IdleSpooler spooler(dir);
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = ProgramPath("korvan"),
                            .env = {{"PLATEN_LPT1", spooler.Target()}},
                            .unsetEnv = {"PLATEN_PRN"},
                            .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("F1 Help"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Press(Key::F(7)));
    ASSERT_TRUE(term.Type("BIG.TXT"));
    ASSERT_TRUE(term.Press(Key::Enter));
    ASSERT_TRUE(term.WaitForText("65536/300000 bytes.")); // the pipe is full
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_TRUE(term.WaitForText("Simon said STOP.", Milliseconds(3000)));
    ASSERT_TRUE(term.Press("x"));
    EXPECT_TRUE(term.WaitForText("F1 Help"));
    EXPECT_TRUE(term.Running());
}

// A FIFO nobody writes to, as the file to count: Esc and Ctrl-C stop the run as they stop
// counting.
TEST(Spooler, StopKeyEndsWendimarsWaitForAFifo) {
    for (const std::string& key : {std::string(Key::Esc), std::string(Key::Ctrl('c'))}) {
        ScratchDirectory dir;
        const std::string fifo = dir.Path() + "/f";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        TestTerminal term;
        ASSERT_TRUE(term.Start({.program = ProgramPath("wendimar"),
                                .args = {"f"},
                                .directory = dir.Path()}));
        ASSERT_TRUE(term.WaitForText("report:"));
        ASSERT_TRUE(term.WaitQuiet());
        ASSERT_TRUE(term.Press(key));
        EXPECT_EQ(term.WaitExit(Milliseconds(5000)), ExitStatus::Code(0));
        EXPECT_TRUE(term.FindText("You said to stop here."));
        EXPECT_TRUE(term.TerminalRestored());
    }
}

// A spooler that fails (`false` ends before or after it takes the first bytes) is a printer
// failure the same way on every run: exit code 1 and the device fault after the report.
TEST(Spooler, WendimarReportsAFailedSpoolerTheSameEveryTime) {
    for (int run = 0; run < 20; ++run) { // the spooler ends before or after the test line
        SCOPED_TRACE("run " + std::to_string(run));
        ScratchDirectory dir;
        dir.WriteFile("memo.txt", "one\r\ntwo\r\n\f");
        TestTerminal term;
        ASSERT_TRUE(term.Start({.program = ProgramPath("wendimar"),
                                .args = {"memo.txt", "/P"},
                                .env = {{"PLATEN_LPT1", "|false"}},
                                .directory = dir.Path(),
                                .stderrFile = dir.Path() + "/stderr.txt"}));
        EXPECT_EQ(term.WaitExit(), ExitStatus::Code(1));
        EXPECT_EQ(dir.ReadFile("stderr.txt"), "wendimar: LPT1: device fault\n"
                                              "platen: LPT1 is |false: the command ended with a failure\n");
        EXPECT_FALSE(term.FindText("out to lunch"));
    }
}

// The menu's sends into a spooler that failed end the program with the failure, not "That's it."
TEST(Spooler, KorvanMenuEndsWithTheSpoolersFailure) {
    ScratchDirectory dir;
    dir.WriteFile("KORVAN.DAT", KorvanData);
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = ProgramPath("korvan"),
                            .env = {{"PLATEN_LPT1", "|false"}},
                            .unsetEnv = {"PLATEN_PRN"},
                            .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("F1 Help"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Press(Key::Enter));
    ASSERT_TRUE(term.Press(Key::F(10)));
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(1));
    // The closing message stands at the top of the tidied screen; the device's own line, written
    // last, may scroll it off, so the line that names the failure is what must stay in view.
    EXPECT_TRUE(term.FindText("Printer went to sleep.") ||
                term.FindText("platen: LPT1 is |false: the command ended with a failure"))
        << term.ScreenText();
    EXPECT_TRUE(term.TerminalRestored());
}

} // namespace
} // namespace terminal_test
