// CUPS queues as printer targets, against a real scheduler of the test's own: Korvan's command
// line and menu and Dobbrin's BIOS output deliver through cups:QUEUE exactly the bytes a file
// target gets, as one job per run; a stopped queue reads as not selected; an unknown queue is
// a printer that cannot be opened, with the line on standard error that says so.
#include <chrono>

#include "tests/terminal/cups_server.h"
#include "tests/terminal/harness.h"
#include "tests/terminal/korvan_menu_support.h"

namespace terminal_test {
namespace {

using namespace std::chrono_literals;

constexpr auto JobWait = 20s;

// A scheduler with the raw queue "laser" sending to the listener.
class CupsTarget : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_GT(listener.Port(), 0) << "no port for the listener";
        ASSERT_TRUE(server.AddRawQueue("laser", listener.Port()));
    }

    // Runs program in dir with LPT1 going to target; its exit status, stderr in stderr.txt.
    ExitStatus RunWith(const std::string& target, std::string_view program,
                       std::vector<std::string> args) {
        TestTerminal term;
        EXPECT_TRUE(term.Start({.program = ProgramPath(program),
                                .args = std::move(args),
                                .env = {{"PLATEN_LPT1", target}, {"CUPS_SERVER", server.Socket()}},
                                .directory = dir.Path(),
                                .stderrFile = dir.Path() + "/stderr.txt"}));
        return term.WaitExit();
    }

    // What the run sent through the queue, after the same run wrote file.prn through a file.
    struct Delivery {
        std::string throughFile;
        std::vector<std::string> jobs;
    };
    Delivery Compare(std::string_view program, const std::vector<std::string>& args) {
        Delivery delivery;
        EXPECT_EQ(RunWith(dir.Path() + "/file.prn", program, args), ExitStatus::Code(0));
        delivery.throughFile = dir.ReadFile("file.prn");
        EXPECT_EQ(RunWith("cups:laser", program, args), ExitStatus::Code(0))
            << dir.ReadFile("stderr.txt");
        delivery.jobs = listener.WaitForJobs(1, JobWait);
        std::this_thread::sleep_for(300ms); // a second job would have shown by now
        delivery.jobs = listener.Jobs();
        return delivery;
    }

    CupsServer server;
    JobListener listener;
    ScratchDirectory dir;
};

TEST_F(CupsTarget, KorvanCommandLineSendsOneJobWithTheFileTargetsBytes) {
    dir.WriteFile("korvan.dat", SampleData("korvan.dat"));
    Delivery delivery = Compare("korvan", {"+BO", "+IT"});
    ASSERT_FALSE(delivery.throughFile.empty());
    ASSERT_EQ(delivery.jobs.size(), 1U) << server.Logs();
    EXPECT_EQ(delivery.jobs[0], delivery.throughFile);
}

TEST_F(CupsTarget, DobbrinBiosOutputSendsOneJobWithTheFileTargetsBytes) {
    dir.WriteFile("KORVAN.DAT", SampleData("korvan.dat"));
    std::string text;
    for (int line = 1; line <= 400; ++line)
        text += "Line " + std::to_string(line) + " of a text long enough for several blocks.\r\n";
    dir.WriteFile("in.txt", text);
    Delivery delivery = Compare("dobbrin", {"in.txt", "lpt1", "/b"});
    ASSERT_GT(delivery.throughFile.size(), text.size() / 2);
    ASSERT_EQ(delivery.jobs.size(), 1U) << server.Logs();
    EXPECT_EQ(delivery.jobs[0], delivery.throughFile);
}

TEST_F(CupsTarget, AStoppedQueueIsNotSelectedAndGetsNoJob) {
    dir.WriteFile("korvan.dat", SampleData("korvan.dat"));
    ASSERT_TRUE(server.Run({"/usr/sbin/cupsdisable", "laser"}));
    EXPECT_EQ(RunWith("cups:laser", "korvan", {"+BO"}), ExitStatus::Code(1));
    EXPECT_NE(dir.ReadFile("stderr.txt").find("not selected"), std::string::npos)
        << dir.ReadFile("stderr.txt");
    EXPECT_TRUE(listener.WaitForJobs(1, 1s).empty());
}

// A stopped queue still takes the job and holds it; started again, it prints it. The job is
// titled with the program's command line.
TEST_F(CupsTarget, AStoppedQueueHoldsTheTitledJobUntilItStarts) {
    dir.WriteFile("KORVAN.DAT", SampleData("korvan.dat"));
    dir.WriteFile("in.txt", "held\r\n");
    ASSERT_TRUE(server.Run({"/usr/sbin/cupsdisable", "laser"}));
    EXPECT_EQ(RunWith("cups:laser", "dobbrin", {"in.txt", "lpt1", "/b"}), ExitStatus::Code(0))
        << dir.ReadFile("stderr.txt");
    EXPECT_TRUE(listener.WaitForJobs(1, 500ms).empty());
    ASSERT_TRUE(server.Run({"/usr/sbin/cupsenable", "laser"}));
    std::vector<std::string> jobs = listener.WaitForJobs(1, JobWait);
    ASSERT_EQ(jobs.size(), 1U) << server.Logs();
    EXPECT_EQ(jobs[0], "held\r\n");
    server.Halt();
    EXPECT_NE(server.JobAttributes(1).find("dobbrin in.txt lpt1 /b"), std::string::npos);
}

TEST_F(CupsTarget, AnUnknownQueueCannotBeOpenedAndSaysWhy) {
    dir.WriteFile("korvan.dat", SampleData("korvan.dat"));
    EXPECT_EQ(RunWith("cups:nosuch", "korvan", {"+BO"}), ExitStatus::Code(1));
    const std::string stderrText = dir.ReadFile("stderr.txt");
    EXPECT_NE(stderrText.find("time ran out, I/O err, not selected"), std::string::npos)
        << stderrText;
    EXPECT_NE(stderrText.find("platen: LPT1 is cups:nosuch: no such queue\n"), std::string::npos)
        << stderrText;
}

// A queue that takes no jobs reads as not selected, which does not stop Dobbrin's BIOS output;
// the job is then refused, and that is a printer failure with the scheduler's reason.
TEST_F(CupsTarget, AJobTheQueueRefusesIsAPrinterFailure) {
    dir.WriteFile("KORVAN.DAT", SampleData("korvan.dat"));
    dir.WriteFile("in.txt", "refused\r\n");
    ASSERT_TRUE(server.Run({"/usr/sbin/cupsreject", "laser"}));
    EXPECT_EQ(RunWith("cups:laser", "dobbrin", {"in.txt", "lpt1", "/b"}), ExitStatus::Code(1));
    const std::string stderrText = dir.ReadFile("stderr.txt");
    EXPECT_NE(stderrText.find("platen: LPT1 is cups:laser: "), std::string::npos) << stderrText;
    EXPECT_TRUE(listener.WaitForJobs(1, 1s).empty());
}

TEST_F(CupsTarget, TheDefaultDestinationServesCupsAlone) {
    dir.WriteFile("korvan.dat", SampleData("korvan.dat"));
    ASSERT_TRUE(server.Run({"/usr/sbin/lpadmin", "-d", "laser"}));
    EXPECT_EQ(RunWith("cups:", "korvan", {"+BO"}), ExitStatus::Code(0))
        << dir.ReadFile("stderr.txt");
    std::vector<std::string> jobs = listener.WaitForJobs(1, JobWait);
    ASSERT_EQ(jobs.size(), 1U) << server.Logs();
    EXPECT_EQ(jobs[0], "\x1B\x45");
}

// F10 (the instructions) and F7 (a file) in one menu run: one job with both.
TEST_F(CupsTarget, KorvanMenuF10AndF7GoOutAsOneJob) {
    dir.WriteFile("KORVAN.DAT", SampleData("korvan.dat"));
    dir.WriteFile("A.TXT", "alpha\r\n");
    auto menuRun = [this](const std::string& target) {
        TestTerminal term;
        ASSERT_TRUE(term.Start({.program = ProgramPath("korvan"),
                                .env = {{"PLATEN_LPT1", target}, {"CUPS_SERVER", server.Socket()}},
                                // Without the settings that let messages go by, each
                                // waits for its key as a user sees it.
                                .unsetEnv = {"PLATEN_NOSOUND", "PLATEN_TEST_NOPAUSE"},
                                .directory = dir.Path()}));
        ASSERT_TRUE(term.WaitForText("F1 Help"));
        ASSERT_TRUE(term.WaitQuiet());
        ASSERT_TRUE(term.Press(Key::Enter));
        ASSERT_TRUE(term.Press(Key::F(10)));
        ASSERT_TRUE(term.WaitForText("Instructions sent to printer."));
        ASSERT_TRUE(term.Press("x")); // afresh: the menu comes back
        ASSERT_TRUE(term.WaitForText("Del clears menu"));
        ASSERT_TRUE(term.WaitQuiet(300ms));
        ASSERT_TRUE(term.Press(Key::F(7)));
        ASSERT_TRUE(term.WaitForText("File to print: "));
        ASSERT_TRUE(term.Type("A.TXT"));
        ASSERT_TRUE(term.Press(Key::Enter));
        ASSERT_TRUE(term.WaitForText("Success: A.TXT copied to Printer"));
        ASSERT_TRUE(term.Press("x"));
        ASSERT_TRUE(term.WaitForText("Del clears menu"));
        ASSERT_TRUE(term.WaitQuiet(300ms));
        ASSERT_TRUE(term.Press(Key::Esc));
        EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0)) << term.ScreenText();
        EXPECT_TRUE(term.TerminalRestored());
    };
    menuRun(dir.Path() + "/file.prn");
    const std::string throughFile = dir.ReadFile("file.prn");
    ASSERT_NE(throughFile.find("alpha"), std::string::npos) << throughFile;
    menuRun("cups:laser");
    std::vector<std::string> jobs = listener.WaitForJobs(1, JobWait);
    ASSERT_EQ(jobs.size(), 1U) << server.Logs();
    EXPECT_EQ(jobs[0], throughFile);
}

} // namespace
} // namespace terminal_test

namespace terminal_test {
namespace {

TEST(CupsTargetWithoutScheduler, SaysThatThePrintServiceDoesNotAnswer) {
    ScratchDirectory dir;
    dir.WriteFile("korvan.dat", SampleData("korvan.dat"));
    const std::string socket = dir.Path() + "/no-cupsd.sock";
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = ProgramPath("korvan"),
                            .args = {"+BO"},
                            .env = {{"PLATEN_LPT1", "cups:laser"}, {"CUPS_SERVER", socket}},
                            .directory = dir.Path(),
                            .stderrFile = dir.Path() + "/stderr.txt"}));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(1));
    EXPECT_EQ(dir.ReadFile("stderr.txt"),
              "Error: time ran out, I/O err, not selected, busy\r\nplaten: LPT1 is cups:laser: "
              "the print service does not answer at " +
                  socket + " (is cupsd running?)\n");
}

} // namespace
} // namespace terminal_test
