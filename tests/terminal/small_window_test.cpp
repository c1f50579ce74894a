// A window smaller than a screen needs: a notice names both sizes, and the screen comes back
// in full once the window is large enough.
#include "tests/terminal/harness.h"
#include "tests/terminal/keys.h"
#include "tests/terminal/korvan_menu_support.h"

namespace terminal_test {
namespace {

TEST(SmallWindow, KorvansMenuWaitsForAWindowLargeEnough) {
    ScratchDirectory dir;
    dir.WriteFile("KORVAN.DAT", SampleData("korvan.dat"));
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = ProgramPath("korvan"),
                            .env = {{"PLATEN_LPT1", dir.Path() + "/lpt1.out"}},
                            .directory = dir.Path(),
                            .rows = 20,
                            .columns = 60}));
    ASSERT_TRUE(term.WaitForText("This window is 60 columns by 20 rows;"));
    EXPECT_TRUE(term.FindText("this screen needs at least 80 columns by 24 rows."));
    EXPECT_FALSE(term.FindText("F1 Help"));
    term.Resize(22, 80); // wide enough, still too short: the notice follows the window
    ASSERT_TRUE(term.WaitForText("This window is 80 columns by 22 rows;"));
    term.Resize(25, 80);
    ASSERT_TRUE(term.WaitForText("F1 Help"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_FALSE(term.FindText("This window is"));
    EXPECT_NE(term.RowText(1).find("Korvan 2.96"), std::string::npos) << term.ScreenDump();
    EXPECT_NE(term.RowText(24).find("F10 sets printer"), std::string::npos) << term.ScreenDump();
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
}

} // namespace
} // namespace terminal_test
