// Dobbrin's question on a real terminal: what it shows, the keys it takes, the copies it makes.
#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

constexpr std::string_view Data = "Test Printer\r\nFonts\r\nBold = 27,69 27,70\r\n";
constexpr std::string_view Text = "\\+BOone\\-BO page\r\n";
const std::string OneCopy = "\x1b"
                            "Eone\x1b"
                            "F page\r\n";

struct Answered {
    ExitStatus status;
    std::string screen, output;
    int bells = 0;
};

// Runs dobbrin IN.TXT OUT.TXT with extra arguments, waits for the question and types keys.
Answered Answer(const std::vector<std::string>& extra, const std::vector<std::string_view>& keys) {
    ScratchDirectory dir;
    dir.WriteFile("korvan.dat", Data);
    dir.WriteFile("in.txt", Text);
    std::vector<std::string> args = {"in.txt", "out.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    TestTerminal term;
    Answered answered;
    // With sounds on, so that a refused key can be heard.
    EXPECT_TRUE(term.Start({.program = ProgramPath("dobbrin"),
                            .args = args,
                            .unsetEnv = {"PLATEN_NOSOUND"},
                            .directory = dir.Path()}));
    EXPECT_TRUE(term.WaitForText("OK? "));
    for (std::string_view key : keys)
        EXPECT_TRUE(term.Press(key));
    answered.status = term.WaitExit();
    EXPECT_TRUE(term.TerminalRestored());
    answered.screen = term.ScreenText();
    answered.output = dir.ReadFile("out.txt");
    answered.bells = term.BellCount();
    return answered;
}

TEST(Dobbrin, ThreeCopiesOnceConfirmed) {
    const Answered run = Answer({"/N3"}, {"x", Key::Up, "y"});
    EXPECT_EQ(run.status, ExitStatus::Code(0));
    EXPECT_EQ(run.screen.substr(0, run.screen.find("\n\n")),
              "Found KORVAN.DAT with data for Test Printer\n"
              "Sending 3 copies of IN.TXT to OUT.TXT\n"
              "OK? Y\n"
              "Dobbrin 1.00 for Test Printer.  Finished");
    EXPECT_EQ(run.output, OneCopy + OneCopy + OneCopy);
    EXPECT_EQ(run.bells, 2); // one error beep for x, one for the cursor key
}

TEST(Dobbrin, EnterMeansYes) {
    const Answered run = Answer({}, {Key::Enter});
    EXPECT_EQ(run.status, ExitStatus::Code(0));
    EXPECT_NE(run.screen.find("Sending IN.TXT to OUT.TXT\nOK? Y\n"), std::string::npos)
        << run.screen;
    EXPECT_EQ(run.output, OneCopy);
    EXPECT_EQ(run.bells, 0);
}

TEST(Dobbrin, NoSkipsTheCopying) {
    const Answered run = Answer({"/n2"}, {"N"});
    EXPECT_EQ(run.status, ExitStatus::Code(0));
    EXPECT_NE(run.screen.find("OK? N\nDobbrin 1.00 for Test Printer.  Not printing.\n"),
              std::string::npos)
        << run.screen;
    EXPECT_EQ(run.output, "");
}

} // namespace
} // namespace terminal_test
