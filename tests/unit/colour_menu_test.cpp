// The colour screen of Korvan's reconfiguration: every colour step with its wrap, the keys that
// make them, the monochrome-set rules, Esc, the screen's texts and colours, and F10's choice of
// the listing's notation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "korvan/colour_menu.h"
#include "korvan/colour_steps.h"
#include "korvan/listing_format.h"
#include "tests/unit/reconfig_test_support.h"

namespace {

using namespace korvan;
using namespace reconfig_test;
using toolkit::ScreenColour;

TEST(ColourSteps, EachStepWrapsWithinItsFourBits) {
    struct Case {
        std::uint8_t a, fgUp, fgDown, bgUp, bgDown;
    };
    const Case cases[] = {
        {0x02, 0x03, 0x01, 0x12, 0xF2},
        {0x0F, 0x00, 0x0E, 0x1F, 0xFF}, // foreground 15 wraps to 0; background 0 down to 15
        {0x70, 0x71, 0x7F, 0x80, 0x60}, // background 7 up sets bit 7
        {0x80, 0x81, 0x8F, 0x90, 0x70},
        {0xF5, 0xF6, 0xF4, 0x05, 0xE5}, // background 15 wraps to 0
        {0x00, 0x01, 0x0F, 0x10, 0xF0},
        {0xFF, 0xF0, 0xFE, 0x0F, 0xEF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a = " << int(c.a));
        EXPECT_EQ(ForegroundUp(c.a), c.fgUp);
        EXPECT_EQ(ForegroundDown(c.a), c.fgDown);
        EXPECT_EQ(BackgroundUp(c.a), c.bgUp);
        EXPECT_EQ(BackgroundDown(c.a), c.bgDown);
    }
    // Sixteen steps either way come back to the start.
    for (int a = 0; a < 256; ++a) {
        std::uint8_t up = static_cast<std::uint8_t>(a), down = up, bgUp = up, bgDown = up;
        for (int i = 0; i < 16; ++i) {
            up = ForegroundUp(up);
            down = ForegroundDown(down);
            bgUp = BackgroundUp(bgUp);
            bgDown = BackgroundDown(bgDown);
        }
        EXPECT_EQ(up, a);
        EXPECT_EQ(down, a);
        EXPECT_EQ(bgUp, a);
        EXPECT_EQ(bgDown, a);
    }
}

TEST(ColourSteps, FunctionKeysNameTheColourAndTheStep) {
    struct Case {
        std::uint8_t code;
        ScreenColour colour;
        StepKind kind;
    };
    const Case cases[] = {
        {17, ScreenColour::Emphasized, StepKind::ForegroundDown}, // F1
        {18, ScreenColour::Emphasized, StepKind::ForegroundUp},
        {19, ScreenColour::Plain, StepKind::ForegroundDown},
        {20, ScreenColour::Plain, StepKind::ForegroundUp},
        {21, ScreenColour::Frame, StepKind::ForegroundDown},
        {22, ScreenColour::Frame, StepKind::ForegroundUp},
        {23, ScreenColour::Reversed, StepKind::ForegroundDown},
        {24, ScreenColour::Reversed, StepKind::ForegroundUp},     // F8
        {29, ScreenColour::Emphasized, StepKind::BackgroundDown}, // Ctrl+F1
        {30, ScreenColour::Emphasized, StepKind::BackgroundUp},
        {31, ScreenColour::Plain, StepKind::BackgroundDown},
        {32, ScreenColour::Plain, StepKind::BackgroundUp},
        {33, ScreenColour::Frame, StepKind::BackgroundDown},
        {34, ScreenColour::Frame, StepKind::BackgroundUp},
        {35, ScreenColour::Reversed, StepKind::BackgroundDown},
        {36, ScreenColour::Reversed, StepKind::BackgroundUp}, // Ctrl+F8
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourStepFor(c.code), (ColourStep{c.colour, c.kind})) << int(c.code);
    // F9-F12, Ctrl+F9-F12, Shift and Alt function keys, cursor keys: no step.
    for (const std::uint8_t code : {0, 5, 16, 25, 26, 28, 37, 40, 41, 48, 53, 64})
        EXPECT_FALSE(ColourStepFor(code).has_value()) << int(code);
}

class ColourMenuTest : public ReconfigTest {
  protected:
    bool Run(bool monoRequested = false) {
        bool changed = false;
        mono = monoRequested;
        ColourMenu(buffer, changed, mono);
        EXPECT_TRUE(keys.empty()) << keys.size() << " keys left unread";
        return changed;
    }
    bool mono = false;
};

TEST_F(ColourMenuTest, EscPutsBackTheColoursOfEntry) {
    SetColours(0x02, 0x0E, 0x60, 0x70);
    Type({CtrlFKey(4), FKey(1), FKey(6), CtrlFKey(7), EscKey});
    EXPECT_FALSE(Run());
    EXPECT_EQ(coloursAtRead.back(), "12 0D 61 60"); // what the steps made, before Esc
    EXPECT_EQ(ColourText(), "02 0E 60 70");
    EXPECT_EQ(beeps, 0);
}

TEST_F(ColourMenuTest, EnterKeepsTheSteppedColours) {
    Type({FKey(2), FKey(1), FKey(1), CtrlFKey(2), FKey(3), CtrlFKey(5), CtrlFKey(8), FKey(7),
          EnterKey});
    EXPECT_TRUE(Run());
    EXPECT_EQ(ColourText(), "01 1D 50 8F");
}

// From a Plain foreground of 2, the 14th F4 reaches black and shows the monochrome set; the
// 15th gives the configured set back (Plain still black) and steps nothing; then 1 and 2.
TEST_F(ColourMenuTest, BlackForegroundShowsTheMonochromeSetUntilTheNextFunctionKey) {
    SetColours(0x02, 0x0E, 0x60, 0x70);
    Repeat(FKey(4), 17);
    Type({EnterKey});
    EXPECT_TRUE(Run());
    // coloursAtRead[i] is what the screen showed when key i + 1 was read.
    ASSERT_EQ(coloursAtRead.size(), 18u);
    EXPECT_EQ(coloursAtRead[1], "03 0E 60 70");
    EXPECT_EQ(coloursAtRead[13], "0F 0E 60 70");
    EXPECT_EQ(coloursAtRead[14], "07 0F 07 70 mono"); // after the 14th
    EXPECT_EQ(coloursAtRead[15], "00 0E 60 70");      // after the 15th
    EXPECT_EQ(coloursAtRead[16], "01 0E 60 70");
    EXPECT_EQ(coloursAtRead[17], "02 0E 60 70");
    EXPECT_EQ(ColourText(), "02 0E 60 70");
}

TEST_F(ColourMenuTest, AnyExtendedKeyGivesTheConfiguredSetBackAndDoesNothingElse) {
    SetColours(0x02, 0x01, 0x60, 0x70);
    // F1 makes Emphasized black; F9 (no step) and F10 (listing) then only give the set back.
    Type({FKey(1), FKey(9), FKey(9), FKey(2), FKey(1), FKey(10), EnterKey});
    EXPECT_TRUE(Run());
    EXPECT_EQ(coloursAtRead[1], "07 0F 07 70 mono");
    EXPECT_EQ(coloursAtRead[2], "02 00 60 70");
    EXPECT_EQ(coloursAtRead[3], "02 00 60 70");
    EXPECT_EQ(coloursAtRead[4], "02 01 60 70"); // up from black: no monochrome set
    EXPECT_EQ(coloursAtRead[5], "07 0F 07 70 mono");
    EXPECT_EQ(coloursAtRead[6], "02 00 60 70");
    EXPECT_EQ(beeps, 1); // F9 beeps only once the configured set is back
    EXPECT_FALSE(std::filesystem::exists("korvan.lst"));
}

TEST_F(ColourMenuTest, BackgroundStepsToBlackTakeNoMonochromeSet) {
    SetColours(0x10, 0x0E, 0x60, 0x70); // black on blue
    Type({CtrlFKey(3), EnterKey});
    EXPECT_TRUE(Run());
    EXPECT_EQ(ColourText(), "00 0E 60 70");
}

// A step with the monochrome set in force on entry (recorded from an earlier visit): the first
// function key gives the set back, Esc brings the monochrome set and its saved colours back too.
TEST_F(ColourMenuTest, EscAfterTheMonochromeSetWasTakenLeavesNoneInForce) {
    SetColours(0x01, 0x0E, 0x60, 0x70);
    Type({FKey(3), EscKey});
    EXPECT_FALSE(Run());
    EXPECT_EQ(coloursAtRead[1], "07 0F 07 70 mono");
    EXPECT_EQ(ColourText(), "01 0E 60 70");
    // The next visit starts on the configured colours: F4 steps them at once.
    Type({FKey(4), EnterKey});
    EXPECT_TRUE(Run());
    EXPECT_EQ(ColourText(), "02 0E 60 70");
}

TEST_F(ColourMenuTest, EscBringsBackAMonochromeSetInForceOnEntry) {
    SetColours(0x00, 0x0E, 0x60, 0x70);
    toolkit::TakeMonochromeSet();
    Type({FKey(4), FKey(4), EscKey});
    EXPECT_FALSE(Run());
    EXPECT_EQ(coloursAtRead[1], "00 0E 60 70");
    EXPECT_EQ(ColourText(), "07 0F 07 70 mono");
    toolkit::GiveBackMonochromeSet();
    EXPECT_EQ(ColourText(), "00 0E 60 70");
}

TEST_F(ColourMenuTest, OtherKeysBeepUnlessQuiet) {
    Type({Letter('x'), Letter('\n'), FKey(9), {0, ScanUp}, CtrlFKey(10), {0, 27}, EnterKey});
    EXPECT_FALSE(Run()); // an extended key with scan code 27 is no Esc
    EXPECT_EQ(beeps, 6);
    printerdata::program.Quiet = true;
    Type({Letter('x'), FKey(9), EscKey});
    Run();
    EXPECT_EQ(beeps, 6);
}

TEST_F(ColourMenuTest, CtrlF4OnReversedPlainGivesBlackOnDarkGreyWithBrightBackgrounds) {
    SetColours(0x70, 0x0E, 0x60, 0x70);
    Type({CtrlFKey(4), EnterKey});
    EXPECT_TRUE(Run());
    EXPECT_EQ(toolkit::PlainAttr(), 0x80);
    EXPECT_EQ(coloursAtRead[0], "70 0E 60 70");
    EXPECT_FALSE(toolkit::display.BlinkOn); // chosen on the pass after the step
}

TEST_F(ColourMenuTest, TheScreenShowsEachSampleInItsColour) {
    SetColours(0x1E, 0x2F, 0x34, 0x4B);
    Type({EnterKey});
    Run();
    EXPECT_EQ(RowText(3).substr(26), " Korvan 2.96  Reconfiguration");
    EXPECT_EQ(AttrAt(3, 27), 0x34);
    EXPECT_EQ(AttrAt(1, 1), 0x34);
    EXPECT_EQ(CharAt(4, 10), 0xDA);
    EXPECT_EQ(CharAt(22, 70), 0xD9);
    EXPECT_EQ(AttrAt(4, 10), 0x34);
    EXPECT_EQ(AttrAt(5, 11), 0x1E); // the inside is Plain
    EXPECT_EQ(AttrAt(23, 40), 0x34);
    struct Text {
        int row, col;
        const char* text;
        std::uint8_t attr;
    };
    const Text texts[] = {
        {6, 30, "Reconfiguration Menu", 0x2F},
        {8, 30, "F1", 0x1E},
        {8, 48, "F2", 0x1E},
        {14, 30, "F7", 0x1E},
        {8, 35, "Emphasized", 0x2F},
        {10, 35, "Plain text", 0x1E},
        {12, 35, "  Frame   ", 0x34},
        {14, 35, " Reversed ", 0x4B},
        {16, 21, "To adjust foregrounds use F-keys plain", 0x1E},
        {17, 21, "For backgrounds, use Ctrl with F-keys ", 0x1E},
        {19, 26, "To file current data press ", 0x1E},
        {19, 53, "F10", 0x2F},
        {20, 13, "<Esc>", 0x2F},
        {20, 18, " cancels changes         To accept the colors: ", 0x1E},
        {20, 65, "\x11\xC4\xD9", 0x2F},
    };
    for (const Text& t : texts) {
        const int length = static_cast<int>(std::string_view(t.text).size());
        EXPECT_EQ(TextAt(t.row, t.col, length), t.text) << t.row << "," << t.col;
        for (int i = 0; i < length; ++i)
            EXPECT_EQ(AttrAt(t.row, t.col + i), t.attr) << t.row << "," << t.col + i;
    }
    EXPECT_EQ(RowText(21), TextAt(21, 1, 10) + std::string(59, ' ') + "\xB3"); // empty row
}

TEST_F(ColourMenuTest, AFiledListingIsMentionedAndMovesTheLastLineDown) {
    printerdata::program.ListingFiled = true;
    Type({EnterKey});
    Run();
    EXPECT_EQ(TextAt(20, 16, 50), "(You've already filed a set of data in KORVAN.LST)");
    EXPECT_EQ(TextAt(21, 13, 5), "<Esc>");
    EXPECT_EQ(TextAt(21, 65, 3), "\x11\xC4\xD9");
}

TEST_F(ColourMenuTest, MonoRequestTakesTheMonochromeSetWithoutReadingAKey) {
    SetColours(0x02, 0x0E, 0x60, 0x70);
    EXPECT_TRUE(Run(true));
    EXPECT_FALSE(mono);
    EXPECT_TRUE(coloursAtRead.empty());
    EXPECT_EQ(ColourText(), "07 0F 07 70 mono");
    EXPECT_EQ(TextAt(17, 21, 3), "For");
    EXPECT_EQ(TextAt(19, 26, 27), std::string(27, ' ')); // rows 19 on are left out
    EXPECT_EQ(TextAt(20, 32, 18), "<Esc> gets you out");
    EXPECT_EQ(AttrAt(10, 35), 0x07);
}

TEST_F(ColourMenuTest, RowsBelow25TakeTheDosAttribute) {
    platform::ResetVideo(platform::VideoAdapter::Ega, 43, 10);
    platform::UseScreenSink([](std::string_view) {}, 43, 80);
    toolkit::display = toolkit::DisplayState{};
    toolkit::InitDisplay();
    toolkit::SetupDisplay();
    toolkit::display.DosAttr = 0x1F;
    ASSERT_TRUE(toolkit::AllocScreenBuffer(buffer));
    Type({EnterKey});
    Run();
    EXPECT_EQ(AttrAt(25, 80), 0x60);
    EXPECT_EQ(AttrAt(26, 1), 0x1F);
    EXPECT_EQ(AttrAt(43, 80), 0x1F);
}

// F10: the notation of the listing. Keys are read at (9, 24) with the choice marked.
class ListingFormatTest : public ReconfigTest {
  protected:
    static std::string Listing() {
        std::ifstream in("korvan.lst", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ListingFormatTest, CharactersThenEnterFilesTheListingInThatNotation) {
    Type({Letter('c'), EnterKey});
    ChooseListingFormat();
    EXPECT_TRUE(printerdata::printerData.CharMode);
    EXPECT_FALSE(printerdata::printerData.HexMode);
    EXPECT_TRUE(printerdata::program.ListingFiled);
    EXPECT_TRUE(Listing().starts_with(
        "Title: Test printer\r\n"
        "Codes shown in characters when possible, \\nnn (decimal numbers) when necessary.\r\n"))
        << Listing();
}

TEST_F(ListingFormatTest, KeysSetTheWorkingCopyAndEscKeepsTheNotation) {
    printerdata::printerData.HexMode = true;
    Type({Letter('D'),
          Letter('C'),
          Letter('h'),
          Letter('c'),
          Letter('c'),
          Letter('z'),
          {0, 'H'},
          EscKey});
    ChooseListingFormat();
    EXPECT_TRUE(printerdata::printerData.HexMode);
    EXPECT_FALSE(printerdata::printerData.CharMode);
    EXPECT_FALSE(printerdata::program.ListingFiled);
    EXPECT_FALSE(std::filesystem::exists("korvan.lst"));
    EXPECT_EQ(beeps, 2); // z, and the extended key whose scan code reads as H
}

TEST_F(ListingFormatTest, HexWithLineFeedFilesTheHexListing) {
    Type({Letter('h'), Letter('\n')});
    ChooseListingFormat();
    EXPECT_TRUE(printerdata::printerData.HexMode);
    EXPECT_EQ(Listing(), "Title: Test printer\r\nCodes shown in hex numbers.\r\n");
}

TEST_F(ListingFormatTest, TheScreenMarksThePresentChoice) {
    // The marks as the key is read: blinking Emphasized while blinking is on, else Reversed.
    SetColours(0x1E, 0x2F, 0x34, 0x4B);
    toolkit::SetBlankWidth(57);
    std::vector<std::string> marks;
    toolkit::SetKeyboardReader([&] {
        std::string seen;
        for (const int col : {37, 43, 53})
            seen += AttrAt(9, col) == 0xAF ? static_cast<char>(CharAt(9, col)) : '.';
        marks.push_back(seen);
        const platform::BiosKey key = keys.front();
        keys.pop_front();
        return key;
    });
    Type({Letter('c'), Letter('h'), Letter('d'), EscKey});
    ChooseListingFormat();
    EXPECT_EQ(marks, (std::vector<std::string>{".D.", ".DC", "H.C", ".DC"}));
    EXPECT_EQ(TextAt(9, 24, 33), "Which form: <H>ex <D>ecimal <C>? ");
    EXPECT_EQ(AttrAt(9, 24), 0x2F);
    EXPECT_EQ(TextAt(6, 27, 29), "Select KORVAN.LST Data Format");
    EXPECT_EQ(TextAt(11, 20, 42), "Blinking letters show the present setting.");
    EXPECT_EQ(TextAt(16, 25, 33), "Press <H> or <D> for number style");
    EXPECT_EQ(TextAt(17, 25, 33), "      <C> for Chars/Numerals.    ");
    EXPECT_EQ(TextAt(20, 12, 57),
              "<Esc> to cancel & back out.                \x11\xC4\xD9 to accept.");
    // Rows 5-21 cleared in the visit's width of 57 (columns 13-69), the titles in 58.
    EXPECT_EQ(AttrAt(12, 13), 0x1E);
    EXPECT_EQ(AttrAt(12, 69), 0x1E);
    EXPECT_EQ(AttrAt(12, 12), 0x07);
    EXPECT_EQ(AttrAt(6, 12), 0x1E);

    toolkit::SetBlinkMode(true); // bright backgrounds: reversed marks
    marks.clear();
    toolkit::SetKeyboardReader([&] {
        marks.push_back(AttrAt(9, 43) == 0x4B ? "D" : ".");
        return EscKey;
    });
    ChooseListingFormat();
    EXPECT_EQ(marks, std::vector<std::string>{"D"});
    EXPECT_EQ(TextAt(11, 20, 8), "Reversed");
    EXPECT_EQ(AttrAt(11, 20), 0x4B);
    EXPECT_EQ(AttrAt(11, 28), 0x1E);
}

} // namespace
