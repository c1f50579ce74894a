// Korvan's reconfiguration on a real terminal, through the reconfig_demo fixture (Korvan's
// ColourBlock under a stand-in menu): F3 and the colour steps, Esc putting the colours back,
// F10 filing the listing in character notation, and recording into the running program itself,
// which then starts with the new colours.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes, so that images can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string Image(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Colours that have no PC attribute give 0xFF, a value no test expects, so the comparison fails
// with a plain mismatch.
std::uint8_t AttrAt(const TestTerminal& term, int row, int col) {
    return PcAttribute(term.CellAt(row, col)).value_or(0xFF);
}

// A copy of the fixture under the name a program of the list has, in dir.
std::string CopyDemo(const ScratchDirectory& dir, const std::string& name) {
    // Recording changes the executable itself, so the tests work on copies and leave the fixture
    // alone. copy_file throws when the target exists, so a name can be used once per directory.
    const std::string path = dir.Path() + "/" + name;
    fs::copy_file(FixturePath("reconfig_demo"), path);
    return path;
}

// Starts the copy at path in its folder and waits for the stand-in menu.
testing::AssertionResult StartDemo(TestTerminal& term, const std::string& path,
                                   std::vector<std::string> args = {}) {
    // The program runs in its own folder, where the tests put its siblings and data file and look
    // for the listing.
    const std::string folder = fs::path(path).parent_path().string();
    // A failed start is returned as it is, so the caller's ASSERT_TRUE prints the reason for it
    // instead of that of a wait that could not succeed.
    if (auto started = term.Start({.program = path, .args = std::move(args), .directory = folder});
        !started)
        return started;
    return term.WaitForText("F3 Setup  Esc Quit");
}

TEST(Reconfig, StepsShowAtOnceAndEscPutsTheColoursBack) {
    ScratchDirectory dir;
    const std::string korvan = CopyDemo(dir, "korvan");
    const std::string before = Image(korvan);
    TestTerminal term;
    ASSERT_TRUE(StartDemo(term, korvan));
    EXPECT_EQ(AttrAt(term, 5, 10), 0x02);

    ASSERT_TRUE(term.Press(Key::F(3)));
    ASSERT_TRUE(term.WaitForText("Reconfiguration Menu"));
    EXPECT_EQ(term.TextAt(3, 27, 29), " Korvan 2.96  Reconfiguration");
    EXPECT_EQ(AttrAt(term, 10, 35), 0x02); // "Plain text" in Plain
    EXPECT_EQ(AttrAt(term, 8, 35), 0x0E);  // "Emphasized"
    EXPECT_EQ(AttrAt(term, 12, 37), 0x60); // "Frame"
    EXPECT_EQ(AttrAt(term, 14, 36), 0x70); // "Reversed"

    // F4 steps the foreground, the low digit, from 0x02 to 0x03; with Ctrl it steps the
    // background, the high digit, from 0x03 to 0x13. F1 goes the other way, from 0x0E down to
    // 0x0D.
    ASSERT_TRUE(term.Press(Key::F(4)));
    EXPECT_EQ(AttrAt(term, 10, 35), 0x03);
    ASSERT_TRUE(term.Press(Key::F(4, Mod::Ctrl)));
    EXPECT_EQ(AttrAt(term, 10, 35), 0x13);
    ASSERT_TRUE(term.Press(Key::F(1)));
    EXPECT_EQ(AttrAt(term, 8, 35), 0x0D);
    ASSERT_TRUE(term.Press(Key::F(8, Mod::Ctrl)));
    EXPECT_EQ(AttrAt(term, 14, 36), 0x80); // bit 7 now selects a bright background
    // 0x80 could also be read as blinking black on black, so the cell's own background and blink
    // are checked besides the attribute.
    EXPECT_EQ(term.CellAt(14, 36).background, Colour::Indexed(Ansi::Bright + Ansi::Black));
    EXPECT_FALSE(term.CellAt(14, 36).blink);

    // Esc leads straight back to the menu without the recording question, although four steps were
    // made.
    ASSERT_TRUE(term.Press(Key::Esc));
    ASSERT_TRUE(term.WaitForText("F3 Setup  Esc Quit"));
    EXPECT_FALSE(term.FindText("Record this setting").has_value());
    EXPECT_EQ(AttrAt(term, 5, 10), 0x02);
    EXPECT_EQ(AttrAt(term, 6, 10), 0x0E);
    EXPECT_EQ(AttrAt(term, 8, 10), 0x70);
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
    EXPECT_EQ(Image(korvan), before);
}

TEST(Reconfig, F10FilesTheListingInCharacterNotation) {
    ScratchDirectory dir;
    // The codes are decimal: 27 is Esc, 69 is E and 70 is F, so the pair must be listed as <Esc>E
    // for on and <Esc>F for off.
    dir.WriteFile("KORVAN.DAT", "Test printer\r\n\r\nFonts\r\nBold=27,69 27,70\r\n");
    const std::string korvan = CopyDemo(dir, "korvan");
    TestTerminal term;
    ASSERT_TRUE(StartDemo(term, korvan));
    ASSERT_TRUE(term.Press(Key::F(3)));
    ASSERT_TRUE(term.WaitForText("Reconfiguration Menu"));
    ASSERT_TRUE(term.Press(Key::F(10)));
    ASSERT_TRUE(term.WaitForText("Select KORVAN.LST Data Format"));
    // The prompt starts at column 24, which puts the D of <D>ecimal at column 43 and the C of <C>
    // at column 53. The blinking letter marks the form in force, and it moves as soon as c is
    // pressed, before Enter.
    EXPECT_EQ(term.TextAt(9, 24, 33), "Which form: <H>ex <D>ecimal <C>? ");
    EXPECT_TRUE(term.CellAt(9, 43).blink); // decimal, the present setting
    EXPECT_FALSE(term.CellAt(9, 53).blink);
    ASSERT_TRUE(term.Press("c"));
    EXPECT_TRUE(term.CellAt(9, 53).blink);
    ASSERT_TRUE(term.Press("x")); // beeps, changes nothing
    ASSERT_TRUE(term.Press(Key::Enter));
    ASSERT_TRUE(term.WaitForText("(You've already filed a set of data in KORVAN.LST)"));
    EXPECT_EQ(term.TextAt(21, 13, 5), "<Esc>");

    // The screen names the file in capitals, but on disk it is in lower case, which matters where
    // file names are case-sensitive.
    const std::string listing = dir.ReadFile("korvan.lst");
    EXPECT_NE(listing.find("Title: Test printer\r\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Codes shown in characters when possible"), std::string::npos);
    EXPECT_NE(listing.find("On: <Esc>E / Off: <Esc>F"), std::string::npos) << listing;

    ASSERT_TRUE(term.Press(Key::Enter)); // no colour changed: nothing is asked
    ASSERT_TRUE(term.WaitForText("F3 Setup  Esc Quit"));
    EXPECT_FALSE(term.FindText("Record this setting").has_value());
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
}

// Korvan rewrites its own executable while it runs, and its siblings beside it; started again
// from that folder they show the new colours.
TEST(Reconfig, RecordingRewritesTheRunningProgramAndItsSiblings) {
    // The three copies start out identical and mix bare lower-case names with a capital .EXE name;
    // the result lines show all of them in capitals with .EXE.
    ScratchDirectory dir;
    const std::string korvan = CopyDemo(dir, "korvan");
    const std::string vedrel = CopyDemo(dir, "VEDREL.EXE");
    const std::string tarnwick = CopyDemo(dir, "tarnwick");
    const std::string before = Image(korvan);
    struct stat info {};
    ASSERT_EQ(::stat(korvan.c_str(), &info), 0);
    // Kept for the comparison after recording: the rewritten file must still have its permissions,
    // or it could not be started again.
    const mode_t mode = info.st_mode;
    {
        TestTerminal term;
        // Started directly because StartDemo has no way to unset a variable, and the bell count
        // below needs sound on.
        ASSERT_TRUE(term.Start(
            {.program = korvan, .unsetEnv = {"PLATEN_NOSOUND"}, .directory = dir.Path()}));
        ASSERT_TRUE(term.WaitForText("F3 Setup  Esc Quit"));
        ASSERT_TRUE(term.Press(Key::F(3)));
        ASSERT_TRUE(term.WaitForText("Reconfiguration Menu"));
        // F4 takes Plain from 0x02 to 0x03 and Ctrl+F6 takes Frame from 0x60 to 0x70; these are
        // the two bytes looked for in the file later.
        ASSERT_TRUE(term.Press(Key::F(4)));
        ASSERT_TRUE(term.Press(Key::F(6, Mod::Ctrl)));
        ASSERT_TRUE(term.Press(Key::Enter));
        ASSERT_TRUE(term.WaitForText("Record this setting permanently? (Y/N)"));
        // Counted here so that the check covers only the bell for x, which is neither Y nor N and
        // leaves the question open.
        const int bells = term.BellCount();
        ASSERT_TRUE(term.Press("x"));
        EXPECT_EQ(term.BellCount(), bells + 1);
        ASSERT_TRUE(term.Press("y"));
        ASSERT_TRUE(term.WaitForText("To continue, press any key"));
        EXPECT_EQ(term.TextAt(8, 15, 34), "KORVAN.EXE successfully rewritten.");
        EXPECT_EQ(term.TextAt(10, 15, 34), "VEDREL.EXE successfully rewritten.");
        EXPECT_EQ(term.TextAt(12, 15, 36), "TARNWICK.EXE successfully rewritten.");
        // Results stand on every second row from 8, so a fourth would be on row 14. Row 18 serves
        // as the sample of a row without a result.
        EXPECT_EQ(term.RowText(14), term.RowText(18)); // nothing more
        ASSERT_TRUE(term.Press(" "));
        ASSERT_TRUE(term.WaitForText("F3 Setup  Esc Quit"));
        EXPECT_EQ(AttrAt(term, 5, 10), 0x03); // the running program keeps the colours
        ASSERT_TRUE(term.Press(Key::Esc));
        EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    }
    const std::string after = Image(korvan);
    // Equal sizes come first, as the loop below indexes both images with the same offsets.
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) changed.push_back(i);
    // This must stop the test when it fails, because the next lines use both elements.
    ASSERT_EQ(changed.size(), 2u); // Plain 02 -> 03, Frame 60 -> 70; Emphasized and Reversed same
    EXPECT_EQ(after[changed[0]], '\x03');
    EXPECT_EQ(after[changed[1]], '\x70');
    // The offsets were collected in rising order, so Plain's byte comes first and Frame's follows
    // with one unchanged byte between them.
    EXPECT_EQ(changed[1], changed[0] + 2);
    EXPECT_EQ(Image(vedrel), after);
    ASSERT_EQ(::stat(korvan.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode, mode);

    // A fresh start has only the file to take its colours from, so this shows that the recorded
    // bytes are the ones in use. For tarnwick it is the only check on its contents.
    for (const std::string& program : {korvan, vedrel, tarnwick}) {
        TestTerminal again;
        ASSERT_TRUE(StartDemo(again, program)) << program;
        EXPECT_EQ(AttrAt(again, 5, 10), 0x03) << program;
        EXPECT_EQ(AttrAt(again, 7, 10), 0x70) << program;
        ASSERT_TRUE(again.Press(Key::Esc));
        EXPECT_EQ(again.WaitExit(), ExitStatus::Code(0));
    }
}

TEST(Reconfig, TheMonochromeRequestAsksAtOnceAndNSaysSo) {
    ScratchDirectory dir;
    const std::string korvan = CopyDemo(dir, "korvan");
    const std::string before = Image(korvan);
    TestTerminal term;
    // With --mono the new colours are already chosen, so F3 leads to the recording question
    // without any step or Enter.
    ASSERT_TRUE(StartDemo(term, korvan, {"--mono"}));
    ASSERT_TRUE(term.Press(Key::F(3)));
    ASSERT_TRUE(term.WaitForText("Record this setting permanently? (Y/N)"));
    EXPECT_EQ(AttrAt(term, 10, 35), 0x07); // the sample shows the monochrome Plain
    ASSERT_TRUE(term.Press("n"));
    ASSERT_TRUE(term.WaitForText("Reconfiguration NOT written to the file"));
    ASSERT_TRUE(term.Press(" "));
    ASSERT_TRUE(term.WaitForText("F3 Setup  Esc Quit"));
    // Unlike Esc after colour steps, N refuses only the recording: the monochrome Emphasized stays
    // in the running program while its file keeps the old bytes.
    EXPECT_EQ(AttrAt(term, 6, 10), 0x0F);
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_EQ(Image(korvan), before);
}

} // namespace
} // namespace terminal_test
