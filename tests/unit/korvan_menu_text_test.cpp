// The menu's entry texts (name, state and parameter in 18 characters), subhead centring, the
// entries' colours and codes shown back for editing in each notation.
#include <gtest/gtest.h>

#include "korvan/menu_text.h"
#include "toolkit/colour_block.h"

namespace {

using korvan::ItemText;
using printerdata::EntryState;
using printerdata::Instruction;
using printerdata::ParamKind;

Instruction Entry(std::string name, ParamKind kind, EntryState state) {
    Instruction entry;
    // The key must be taken before the next line moves the name away.
    entry.Key = name.substr(0, 2);
    entry.Name = std::move(name);
    entry.Kind = kind;
    entry.State = state;
    return entry;
}

TEST(KorvanMenuText, ItemTextOfEachStateAndKind) {
    Instruction number = Entry("Left margin", ParamKind::Number, EntryState::On);
    // An entry that is On and has a parameter shows the parameter where others show On.
    number.ParamSize = 44;
    Instruction chrs = Entry("Header", ParamKind::Chrs, EntryState::On);
    chrs.ParamSize = 3;
    chrs.ParamText = "007";
    Instruction longChrs = Entry("Header", ParamKind::Chrs, EntryState::On);
    longChrs.ParamText = "123456";
    Instruction shortChrs = Entry("Header", ParamKind::Chrs, EntryState::On);
    shortChrs.ParamText = "5";
    // The name stands at the left and the state or parameter ends at place 18. On and Off take the
    // last three places, On with a blank behind it. A Chrs text takes up to the last four and
    // keeps its first characters when cut, so 123456 shows as 1234.
    const struct {
        const char* what;
        Instruction entry;
        std::string text;
    } cases[] = {
        {"on", Entry("Bold", ParamKind::TakesNothing, EntryState::On), "Bold           On "},
        {"typed codes on", Entry("Own codes", ParamKind::TakesFromKbd, EntryState::On),
         "Own codes      On "},
        {"off", Entry("Bold", ParamKind::TakesNothing, EntryState::Off), "Bold           Off"},
        {"silent", Entry("Bold", ParamKind::TakesNothing, EntryState::Silent),
         "Bold              "},
        {"number", number, "Left margin     44"},
        {"characters", chrs, "Header         007"},
        {"characters cut to 4", longChrs, "Header        1234"},
        {"characters right-aligned", shortChrs, "Header           5"},
        {"twelve-character name", Entry("Proportional", ParamKind::TakesNothing, EntryState::On),
         "Proportional   On "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ItemText(c.entry), c.text);
        // The width must hold for each entry: menu columns are 20 apart, so 18 characters leave
        // two free between neighbours.
        EXPECT_EQ(ItemText(c.entry).size(), 18u);
    }
}

TEST(KorvanMenuText, SubheadsAreCentredOrRuled) {
    // Quality has 7 letters, so 11 blanks are shared out as 5 before and 6 after. Draft mode has
    // 10 and gets 4 on both sides. A name that is a single rule character fills the whole width
    // instead.
    const struct {
        std::string name, text;
    } cases[] = {
        {"Quality", "     Quality      "}, // odd length: the first space goes after
        {"Printer", "     Printer      "},    {"Pitch", "      Pitch       "},
        {"Draft mode", "    Draft mode    "}, // even length: the first space goes before
        {"-", std::string(18, '-')},          {"\xC4", std::string(18, '\xC4')},
        {"", std::string(18, ' ')},           {"Twelve chars", "   Twelve chars   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(korvan::CentreIn18(c.name), c.text);
        Instruction subhead = Entry(c.name, ParamKind::TakesNothing, EntryState::On);
        // The @@ key is what makes this a subhead. It replaces the key that Entry took from the
        // name. The state is On so that a state text would show up in the result if one were
        // added.
        subhead.Key = "@@";
        EXPECT_EQ(ItemText(subhead), c.text); // no state text, whatever the state
    }
}

TEST(KorvanMenuText, SilentEntriesArePlainOthersEmphasized) {
    EXPECT_EQ(korvan::ItemAttr(Entry("Bold", ParamKind::TakesNothing, EntryState::Silent)),
              toolkit::PlainAttr());
    EXPECT_EQ(korvan::ItemAttr(Entry("Bold", ParamKind::TakesNothing, EntryState::On)),
              toolkit::EmphasizedAttr());
    // Off differs from Silent and stands out just as On does.
    EXPECT_EQ(korvan::ItemAttr(Entry("Bold", ParamKind::TakesNothing, EntryState::Off)),
              toolkit::EmphasizedAttr());
}

TEST(KorvanMenuText, PlacesOnTheScreen) {
    // Columns follow 2 + 20 * (n - 1). The fourth starts at 62, and its 18 characters end at 79,
    // inside an 80-column screen.
    EXPECT_EQ(korvan::MenuColumn(1), 2);
    EXPECT_EQ(korvan::MenuColumn(2), 22);
    EXPECT_EQ(korvan::MenuColumn(3), 42);
    EXPECT_EQ(korvan::MenuColumn(4), 62);
    // The screen row is the menu row plus 5, so menu rows 1 to 17 take up screen rows 6 to 22.
    EXPECT_EQ(korvan::MenuScreenRow(1), 6);
    EXPECT_EQ(korvan::MenuScreenRow(17), 22);
}

TEST(KorvanMenuText, ShowCodesInEachNotation) {
    // Bytes 27 and 10 are control characters and appear as numbers in all four notations. The
    // other three can stand as themselves.
    const std::string codes{"\x1B(s\x0AH", 5};
    const struct {
        const char* what;
        // The first flag chooses hexadecimal, the second characters instead of a list of numbers.
        // Within characters a number is marked by a backslash and has a fixed width: three digits
        // in decimal, two in hexadecimal.
        printerdata::Notation notation;
        std::string codes, shown;
    } cases[] = {
        {"decimal numbers", {false, false}, codes, "27,40,115,10,72"},
        {"hexadecimal numbers", {true, false}, codes, "1B,28,73,0A,48"},
        {"decimal characters: the escape byte as a number", {false, true}, codes, "\\027(s\\010H"},
        {"hexadecimal characters", {true, true}, codes, "\\1B(s\\0AH"},
        {"the text <Esc> stays told apart from the byte", {false, true}, "<Esc>", "<\\027>"},
        {"a zero byte", {false, false}, std::string(1, '\0'), "0"},
        {"nothing", {false, false}, "", ""},
        {"cut to 40 characters",
         {false, false},
         std::string(20, '\xFF'),
         "255,255,255,255,255,255,255,255,255,255,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cut counts shown characters, not codes. Each 255 with its comma takes 4, so 40
        // characters hold ten of the twenty bytes, and the last comma stays.
        EXPECT_EQ(korvan::ShowCodes(c.codes, c.notation), c.shown);
    }
}

} // namespace
