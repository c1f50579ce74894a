// Korvan's colour screen in the real program: a colour step shows at once, F10 files the listing
// in character notation, Esc puts the colours back and writes nothing, and recording rewrites
// the running korvan executable (its colour bytes only, size and mode kept, Dobbrin beside it
// untouched), so that korvan started again from that folder draws its menu in the new colours.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "tests/terminal/korvan_menu_support.h"
#include "tests/unit/colour_block_scan.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t SteppedFrameAttr = 0x61; // F6: the Frame foreground one up from 0x60

std::string Image(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FileFacts {
    std::string image;
    std::uintmax_t size = 0;
    mode_t mode = 0;
};

FileFacts Facts(const std::string& path) {
    FileFacts facts{Image(path), fs::file_size(path), 0};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) facts.mode = info.st_mode;
    return facts;
}

// Copies of the built korvan and dobbrin and the sample data in a scratch folder; korvan is
// started there without arguments (the menu), its LPT1 a file in the folder.
class ColourRun {
  public:
    ColourRun() {
        dir.WriteFile("KORVAN.DAT", SampleData("korvan.dat"));
        korvan = dir.Path() + "/korvan";
        dobbrin = dir.Path() + "/dobbrin";
        fs::copy_file(ProgramPath("korvan"), korvan);
        fs::copy_file(ProgramPath("dobbrin"), dobbrin);
    }

    testing::AssertionResult StartMenu(TestTerminal& term) const {
        if (auto started = term.Start({.program = korvan,
                                       .env = {{"PLATEN_LPT1", dir.Path() + "/lpt1.out"}},
                                       .directory = dir.Path()});
            !started)
            return started;
        if (auto shown = term.WaitForText("Del clears menu"); !shown) return shown;
        return term.WaitQuiet();
    }

    ScratchDirectory dir;
    std::string korvan, dobbrin;
};

std::uint8_t AttrAt(const TestTerminal& term, int row, int col) {
    return PcAttribute(term.CellAt(row, col)).value_or(0xFF);
}

// F3 from the menu, and the colour screen with its samples in the configured colours.
void OpenColourScreen(TestTerminal& term) {
    ASSERT_TRUE(term.Press(Key::F(3)));
    ASSERT_TRUE(term.WaitForText("Reconfiguration Menu"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(term.TextAt(12, 35, 10), "  Frame   ");
    EXPECT_EQ(AttrAt(term, 12, 37), FrameAttr);
    EXPECT_EQ(AttrAt(term, 1, 1), FrameAttr); // the background outside the frame
    EXPECT_EQ(AttrAt(term, 10, 35), PlainAttr);
}

// F6 steps the Frame foreground up; the sample and the background show it before any key more.
void StepFrameForeground(TestTerminal& term) {
    ASSERT_TRUE(term.Type(Key::F(6)));
    ASSERT_TRUE(term.WaitUntil([&] { return AttrAt(term, 12, 37) == SteppedFrameAttr; },
                               "the Frame sample in the stepped colour"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(AttrAt(term, 1, 1), SteppedFrameAttr);
    EXPECT_EQ(AttrAt(term, 10, 35), PlainAttr); // the other samples stay
    EXPECT_EQ(AttrAt(term, 8, 35), EmphasizedAttr);
    EXPECT_EQ(AttrAt(term, 14, 36), ReversedAttr);
}

TEST(KorvanColours, F10FilesCharacterNotationAndEscPutsTheColoursBack) {
    ColourRun run;
    const FileFacts before = Facts(run.korvan);
    TestTerminal term;
    ASSERT_TRUE(run.StartMenu(term));
    OpenColourScreen(term);

    ASSERT_TRUE(term.Press(Key::F(10)));
    ASSERT_TRUE(term.WaitForText("Select KORVAN.LST Data Format"));
    ASSERT_TRUE(term.Type("c"));
    ASSERT_TRUE(term.WaitUntil([&] { return term.CellAt(9, 53).blink; },
                               "the C of the character notation marked"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Press(Key::Enter));
    ASSERT_TRUE(term.WaitForText("(You've already filed a set of data in KORVAN.LST)"));
    const std::string listing = run.dir.ReadFile("korvan.lst");
    EXPECT_NE(listing.find("Title: Epson ESC/P\r\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Codes shown in characters when possible"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("<Esc>E"), std::string::npos) << listing; // Bold's 27,69

    StepFrameForeground(term);
    ASSERT_TRUE(term.Press(Key::Esc));
    ASSERT_TRUE(term.WaitForText("Del clears menu"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_FALSE(term.FindText("Record this setting").has_value());
    EXPECT_EQ(AttrAt(term, 1, 1), FrameAttr);
    EXPECT_EQ(AttrAt(term, 4, 2), FrameAttr);
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());

    const FileFacts after = Facts(run.korvan);
    EXPECT_TRUE(after.image == before.image) << "the korvan copy changed";
    EXPECT_EQ(after.mode, before.mode);
}

// The real korvan rewrites its own running executable; Dobbrin beside it is not in the list of
// executables and keeps its bytes.
TEST(KorvanColours, RecordingRewritesTheRunningKorvanWhichStartsWithTheNewColours) {
    ColourRun run;
    const FileFacts korvanBefore = Facts(run.korvan);
    const std::string dobbrinBefore = Image(run.dobbrin);
    const std::string marker = colour_block_test::MarkerFromPieces();
    const std::size_t at = korvanBefore.image.find(marker);
    ASSERT_NE(at, std::string::npos);
    ASSERT_LE(at + marker.size() + 4, korvanBefore.image.size());
    EXPECT_EQ(korvanBefore.image.substr(at + marker.size(), 4), "\x02\x0E\x60\x70");
    {
        TestTerminal term;
        ASSERT_TRUE(run.StartMenu(term));
        EXPECT_EQ(AttrAt(term, 1, 1), FrameAttr);
        OpenColourScreen(term);
        StepFrameForeground(term);
        ASSERT_TRUE(term.Press(Key::Enter));
        ASSERT_TRUE(term.WaitForText("Record this setting permanently? (Y/N)"));
        EXPECT_EQ(term.TextAt(20, 23, 38), "Record this setting permanently? (Y/N)");
        ASSERT_TRUE(term.Press("Y"));
        ASSERT_TRUE(term.WaitForText("To continue, press any key"));
        EXPECT_EQ(term.TextAt(8, 15, 34), "KORVAN.EXE successfully rewritten.");
        EXPECT_FALSE(term.FindText("Found ").has_value()) << "an executable was refused";
        EXPECT_EQ(term.RowText(10), term.RowText(18)); // no other executable was found
        ASSERT_TRUE(term.Press(" "));
        ASSERT_TRUE(term.WaitForText("Del clears menu"));
        ASSERT_TRUE(term.WaitQuiet());
        EXPECT_EQ(AttrAt(term, 1, 1), SteppedFrameAttr); // the running program keeps them
        ASSERT_TRUE(term.Press(Key::Esc));
        EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
        EXPECT_TRUE(term.TerminalRestored());
    }

    const FileFacts korvanAfter = Facts(run.korvan);
    ASSERT_EQ(korvanAfter.size, korvanBefore.size);
    ASSERT_EQ(korvanAfter.image.size(), korvanBefore.image.size());
    EXPECT_EQ(korvanAfter.mode, korvanBefore.mode);
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < korvanAfter.image.size(); ++i)
        if (korvanAfter.image[i] != korvanBefore.image[i]) changed.push_back(i);
    // Plain, Emphasized, Frame, Reversed after the marker: only Frame's byte differs.
    EXPECT_EQ(changed, std::vector<std::size_t>{at + marker.size() + 2});
    EXPECT_EQ(korvanAfter.image.substr(at + marker.size(), 4), "\x02\x0E\x61\x70");
    EXPECT_TRUE(Image(run.dobbrin) == dobbrinBefore) << "the dobbrin copy changed";
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.dir.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // The rewrite's working copy is gone (renamed over korvan); nothing else appeared.
    EXPECT_EQ(left, (std::vector<std::string>{"KORVAN.DAT", "dobbrin", "korvan"}));

    TestTerminal again;
    ASSERT_TRUE(run.StartMenu(again));
    EXPECT_EQ(AttrAt(again, 1, 1), SteppedFrameAttr);
    EXPECT_EQ(AttrAt(again, 4, 2), SteppedFrameAttr); // the category band in the frame
    EXPECT_EQ(again.CellAt(1, 1).foreground, Colour::Indexed(Ansi::Blue));
    EXPECT_EQ(AttrAt(again, EntryRow(2), EntryColumn(1)), PlainAttr);
    ASSERT_TRUE(again.Press(Key::Esc));
    EXPECT_EQ(again.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(again.TerminalRestored());
}

} // namespace
} // namespace terminal_test
