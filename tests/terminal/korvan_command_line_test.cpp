// Korvan's command-line mode on a real terminal: the keys that stop it between instructions.
// The keys are typed ahead, while a shell waits before it starts korvan, so that they wait in
// the terminal's queue when korvan first looks for them.
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

constexpr std::string_view Data = "Test Printer\r\nFonts\r\nBold=27,69 27,70\r\nItalic=27,52\r\n";
constexpr std::string_view Banner = "Korvan 2.96 for Test Printer \r\n";

struct Outcome {
    ExitStatus status;
    std::string stdoutText, printed;
};

std::string Seconds(Milliseconds time) {
    return std::to_string(Scaled(time).count() / 1000.0);
}

// Starts `korvan +BO +IT` from a shell that runs shellSetup, says "ready", and waits a moment;
// the keys are typed once it is ready. The printer (PRN) is a file, or, with slowPrinter, a
// pipe that is first read a while later, so that sending the first instruction takes that long.
// With typeAfter, the keys are typed that long after "ready" instead, when korvan has started.
Outcome TypeAheadThenRun(std::string_view keys, std::string_view shellSetup, bool slowPrinter,
                         Milliseconds typeAfter = Milliseconds(0)) {
    ScratchDirectory dir;
    dir.WriteFile("korvan.dat", Data);
    const std::string printer = dir.Path() + "/printer.out";
    if (slowPrinter && ::mkfifo(printer.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo failed";
    const std::string script = std::string(shellSetup) + "echo ready > /dev/tty; sleep " +
                               Seconds(Milliseconds(300)) + "; exec '" + ProgramPath("korvan") +
                               "' +BO +IT";
    TestTerminal term;
    Outcome run;
    EXPECT_TRUE(
        term.Start({.program = "/bin/sh",
                    .args = {"-c", script},
                    .env = {{"PLATEN_LPT1", dir.Path() + "/lpt1.out"}, {"PLATEN_PRN", printer}},
                    .directory = dir.Path(),
                    .stdoutFile = dir.Path() + "/stdout.txt"}));
    // The reader opens the pipe late and reads until korvan has ended and the pipe is empty;
    // it never blocks, so a korvan that never writes cannot hang the test.
    std::atomic<bool> ended{false};
    std::thread reader;
    if (slowPrinter) {
        reader = std::thread([&printer, &run, &ended] {
            std::this_thread::sleep_for(Scaled(Milliseconds(900)));
            const int fd = ::open(printer.c_str(), O_RDONLY | O_NONBLOCK);
            char buffer[256];
            while (fd >= 0) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    run.printed.append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 && ended) {
                    break;
                } else {
                    std::this_thread::sleep_for(Milliseconds(10));
                }
            }
            if (fd >= 0) ::close(fd);
        });
    }
    EXPECT_TRUE(term.WaitForText("ready"));
    if (typeAfter.count() > 0) std::this_thread::sleep_for(Scaled(typeAfter));
    EXPECT_TRUE(term.Type(keys));
    run.status = term.WaitExit(Scaled(Milliseconds(10000)));
    ended = true;
    if (reader.joinable()) reader.join();
    if (!slowPrinter) run.printed = dir.ReadFile("printer.out");
    run.stdoutText = dir.ReadFile("stdout.txt");
    return run;
}

// Without the shell's interrupt key, so that Ctrl-C reaches korvan as a key.
constexpr std::string_view NoInterruptKey = "stty -isig; ";

TEST(KorvanCommandLine, CtrlCTypedAheadQuitsBeforeAnythingIsSent) {
    const Outcome run = TypeAheadThenRun("\x03", NoInterruptKey, false);
    EXPECT_EQ(run.status, ExitStatus::Code(0));
    EXPECT_EQ(run.stdoutText, std::string(Banner) + "Simon said QUIT.\r\n");
    EXPECT_EQ(run.printed, "");
}

TEST(KorvanCommandLine, EscTypedAheadQuitsBeforeAnythingIsSent) {
    // The first key test waits out the escape time-out for a lone ESC, so a job that is over in
    // a few milliseconds still sees the Esc typed before it started.
    const Outcome run = TypeAheadThenRun("\x1b", "", false);
    EXPECT_EQ(run.status, ExitStatus::Code(0));
    EXPECT_EQ(run.stdoutText, std::string(Banner) + "Simon said QUIT.\r\n");
    EXPECT_EQ(run.printed, "");
}

TEST(KorvanCommandLine, OnlyTheLastKeyTypedCounts) {
    const Outcome run = TypeAheadThenRun("\x03x", NoInterruptKey, false);
    EXPECT_EQ(run.status, ExitStatus::Code(0));
    EXPECT_EQ(run.stdoutText, std::string(Banner) + "\"Bold ON\" sent to printer.\r\n"
                                                    "\"Italic ON\" sent to printer.\r\n"
                                                    "That's it.\r\n");
    EXPECT_EQ(run.printed, "\x1b"
                           "E\x1b"
                           "4");
}

TEST(KorvanCommandLine, EscStopsTheWaitForAPrinter) {
    // Esc typed while korvan waits for the slow printer to take the first instruction (korvan
    // starts 300 ms after "ready"; the printer is read from 900 ms): the wait ends at once, as
    // the stop key ends the job, and nothing is sent.
    const Outcome run = TypeAheadThenRun("\x1b", "", true, Milliseconds(600));
    EXPECT_EQ(run.status, ExitStatus::Code(0));
    EXPECT_EQ(run.stdoutText, std::string(Banner) + "Simon said QUIT.\r\n");
    EXPECT_EQ(run.printed, "");
}

// In a shell's "while read" loop each run leaves the rest of the loop's input alone, since a
// command-line run never asks the script buffer for anything.
TEST(KorvanCommandLine, ARunInAWhileReadLoopLeavesItsInputAlone) {
    ScratchDirectory dir;
    dir.WriteFile("korvan.dat", Data);
    dir.WriteFile("a.txt", "A\\+BO");
    dir.WriteFile("b.txt", "B\\+IT");
    const std::string script = "printf 'BO\\nIT\\n' | while read x; do '" + ProgramPath("korvan") +
                               "' /Q +$x; done; printf 'a\\nb\\n' | while read x; do '" +
                               ProgramPath("dobbrin") + "' $x.txt $x.out /B; done; echo loops done";
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = "/bin/sh",
                            .args = {"-c", script},
                            .env = {{"PLATEN_LPT1", dir.Path() + "/lpt1.out"}},
                            .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("loops done", Milliseconds(20000)));
    EXPECT_EQ(term.WaitExit(Milliseconds(5000)), ExitStatus::Code(0));
    EXPECT_EQ(dir.ReadFile("lpt1.out"), "\x1b" "E\x1b" "4");
    EXPECT_EQ(dir.ReadFile("a.out"), "A\x1b" "E");
    EXPECT_EQ(dir.ReadFile("b.out"), "B\x1b" "4");
}

} // namespace
} // namespace terminal_test
