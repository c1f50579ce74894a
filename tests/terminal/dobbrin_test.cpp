// Dobbrin's question on a real terminal: what it shows, the keys it takes, the copies it makes.
#include <filesystem>
#include <optional>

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
    bool outExists = false;
};

// Runs dobbrin IN.TXT OUT.TXT with extra arguments, waits for the question and types keys.
// earlier: what out.txt holds before the run (none: it does not exist).
Answered Answer(const std::vector<std::string>& extra, const std::vector<std::string_view>& keys,
                std::optional<std::string_view> earlier = std::nullopt) {
    ScratchDirectory dir;
    dir.WriteFile("korvan.dat", Data);
    dir.WriteFile("in.txt", Text);
    if (earlier) dir.WriteFile("out.txt", *earlier);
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
    answered.outExists = std::filesystem::exists(dir.Path() + "/out.txt");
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
    EXPECT_FALSE(run.outExists); // the file it made for the copies is gone again
}

// The question comes before anything is lost: N keeps an existing file as it was, Y replaces it.
TEST(Dobbrin, AnExistingOutFileIsReplacedOnlyAfterYes) {
    const Answered no = Answer({}, {"N"}, "earlier job\r\n");
    EXPECT_EQ(no.status, ExitStatus::Code(0));
    EXPECT_EQ(no.output, "earlier job\r\n");
    const Answered yes = Answer({}, {"Y"}, "a much longer earlier job than one copy\r\n");
    EXPECT_EQ(yes.status, ExitStatus::Code(0));
    EXPECT_EQ(yes.output, OneCopy);
}

} // namespace
} // namespace terminal_test
