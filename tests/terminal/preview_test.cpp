// platen-preview on a real terminal: the Epson letter's bold, italic and underline show as
// attributes, and with no file and the terminal as standard input it says so instead of waiting.
#include <filesystem>
#include <string>

#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

const std::string EpsonLetter =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "golden" / "platen-preview" /
     "epson_letter_terminal" / "files" / "letter.prn")
        .string();

TEST(Preview, TheLetterShowsBoldItalicAndUnderline) {
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = ProgramPath("platen-preview"), .args = {"--terminal", EpsonLetter},
                            .rows = 50, .columns = 100}));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    const auto bold = term.FindText("ACME LTD");
    const auto italic = term.FindText("fan-fold");
    const auto underlined = term.FindText("9.5 x 11 inch");
    const auto plain = term.FindText("Dear Mr Smith,");
    ASSERT_TRUE(bold && italic && underlined && plain) << term.ScreenText();
    EXPECT_TRUE(term.CellAt(bold->row, bold->column).bold);
    EXPECT_TRUE(term.CellAt(italic->row, italic->column + 7).italic);
    EXPECT_TRUE(term.CellAt(underlined->row, underlined->column + 12).underline);
    const Cell letter = term.CellAt(plain->row, plain->column);
    EXPECT_FALSE(letter.bold || letter.italic || letter.underline);
    EXPECT_TRUE(term.FindText("[12 cpi]The price list below")) << term.ScreenText();
    EXPECT_TRUE(term.FindText("page 1: 35 lines, widest column 88")) << term.ScreenText();
    // The attributes end with the text: the shell's prompt comes back plain.
    const auto summary = term.FindText("page 1:");
    ASSERT_TRUE(summary);
    EXPECT_FALSE(term.CellAt(summary->row, summary->column).bold);
}

TEST(Preview, NoFileAndATerminalAsInputIsAnErrorNotAWait) {
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = ProgramPath("platen-preview"), .args = {"--terminal"}}));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(2));
    EXPECT_TRUE(term.FindText("platen-preview: no printer bytes: name a file, or send them on standard input"))
        << term.ScreenText();
}

} // namespace
} // namespace terminal_test
