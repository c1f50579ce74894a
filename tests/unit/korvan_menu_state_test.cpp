// The menu's state step (Silent, On, Off), clearing, and the typed parameter kept for Number and
// Chrs entries.
#include <gtest/gtest.h>

#include "korvan/menu_state.h"
#include "printerdata_test_support.h"

namespace {

using korvan::ParamAsk;
using korvan::StepState;
using printerdata::EntryState;
using printerdata::Instruction;
using printerdata::ParamKind;

// An entry built without offCodes has nothing to send for Off. For TakesNothing that removes the
// Off step, which is why StepsOfEachKind runs that kind twice, once with codes and once without.
Instruction Entry(ParamKind kind, std::string offCodes = "") {
    Instruction entry;
    entry.Key = "XX";
    entry.Name = "Entry";
    entry.Kind = kind;
    // The string is split because E is a hexadecimal digit: in one piece, \x1BE would be read as a
    // single escape.
    entry.OnCodes = "\x1B"
                    "E";
    entry.OffCodes = std::move(offCodes);
    return entry;
}

// The states an entry goes through from Silent with Enter pressed again and again.
std::vector<EntryState> Steps(Instruction entry, int count) {
    std::vector<EntryState> states;
    // The state is noted after the step, so the Silent it starts from is not in the list. The
    // entry is a copy, and the caller's own is left alone.
    for (int i = 0; i < count; ++i) {
        (void)StepState(entry);
        states.push_back(entry.State);
    }
    return states;
}

TEST(KorvanMenuState, StepsOfEachKind) {
    using enum EntryState;
    EXPECT_EQ(Steps(Entry(ParamKind::TakesNothing), 3), (std::vector{On, Silent, On}));
    EXPECT_EQ(Steps(Entry(ParamKind::TakesNothing, "\x1B"
                                                   "F"),
                    4),
              (std::vector{On, Off, Silent, On}));
    // Number and Chrs pass through Off although this entry has no OffCodes: their Off is made from
    // the parameter, 0 or a row of zeros.
    EXPECT_EQ(Steps(Entry(ParamKind::Number), 3), (std::vector{On, Off, Silent}));
    EXPECT_EQ(Steps(Entry(ParamKind::Chrs), 3), (std::vector{On, Off, Silent}));
    EXPECT_EQ(Steps(Entry(ParamKind::TakesFromKbd), 3), (std::vector{On, Silent, On}));
}

TEST(KorvanMenuState, WhatIsAskedForAndWhatOffLeaves) {
    Instruction number = Entry(ParamKind::Number);
    EXPECT_EQ(StepState(number), ParamAsk::Number);
    // StepState only says what to ask for. The test puts in the 44 itself, as the caller would
    // after the user's answer.
    number.ParamSize = 44;
    EXPECT_EQ(StepState(number), ParamAsk::None);
    EXPECT_EQ(number.ParamSize, 0); // Off: the value 0

    Instruction chrs = Entry(ParamKind::Chrs);
    // The size is 3 but the text below has two characters, so the three zeros after Off must come
    // from the size.
    chrs.ParamSize = 3;
    EXPECT_EQ(StepState(chrs), ParamAsk::Number);
    chrs.ParamText = "12";
    EXPECT_EQ(StepState(chrs), ParamAsk::None);
    EXPECT_EQ(chrs.ParamText, "000"); // Off: size characters "0"

    Instruction typed = Entry(ParamKind::TakesFromKbd);
    EXPECT_EQ(StepState(typed), ParamAsk::CodeString);
    Instruction plain = Entry(ParamKind::TakesNothing);
    EXPECT_EQ(StepState(plain), ParamAsk::None);
}

TEST(KorvanMenuState, ClearingMakesEverythingSilentAndSaysWhatChanged) {
    printerdata::PrinterData data;
    // Item takes the row first and the category second: Bold is (1, 1), Margin (2, 1) and Head (1,
    // 2), whose $3 gives it size 3.
    ASSERT_FALSE(printerdata_test::LoadBytes(
        data,
        "P\r\nA\r\nBold=27,69 27,70\r\nMargin=27,108,#\r\n@Sub\r\nB\r\nHead=27,$3\r\nX=1\r\n"));
    data.Item(1, 1).State = EntryState::Off;
    data.Item(2, 1).State = EntryState::On;
    data.Item(2, 1).ParamSize = 12;
    data.Item(1, 2).State = EntryState::On;
    data.Item(1, 2).ParamText = "007";
    std::vector<std::pair<int, int>> changed;
    korvan::ClearEntries(data, [&](int row, int cat) { changed.emplace_back(row, cat); });
    // The order is category by category, rows within each. X=1 was Silent already and is not
    // reported.
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}}));
    for (auto [row, cat] : changed)
        EXPECT_EQ(data.Item(row, cat).State, EntryState::Silent);
    EXPECT_EQ(data.Item(2, 1).ParamSize, 0);
    EXPECT_EQ(data.Item(1, 2).ParamSize, 3); // a Chrs entry keeps its size
    EXPECT_EQ(data.Item(1, 2).ParamText, "");
}

TEST(KorvanMenuState, TypedParameters) {
    // No value means the text is refused, while an empty string is a valid answer without digits.
    // Blanks are dropped at the ends but not between digits.
    const struct {
        std::string typed;
        std::optional<std::string> digits;
    } cases[] = {
        {"300", "300"},        {" 12 ", "12"},         {"", ""},
        {"1a", std::nullopt},  {"\x1B", std::nullopt}, {"12345", "1234"}, // only 4 count
        {"1 2", std::nullopt}, {"-1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(korvan::ParamDigits(c.typed), c.digits);
    }
}

TEST(KorvanMenuState, KeptParameters) {
    Instruction number = Entry(ParamKind::Number);
    // The number is kept in one byte, so larger values wrap: 300 - 256 = 44, and 999 - 3 * 256 =
    // 231.
    const struct {
        std::string digits;
        int value;
    } numbers[] = {{"300", 44}, {"0", 0}, {"", 0}, {"255", 255}, {"256", 0}, {"999", 231}};
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.digits);
        korvan::StoreParam(number, c.digits);
        EXPECT_EQ(number.ParamSize, c.value);
    }
    // Digits are filled up with zeros on the left to the entry's size, but to no more than 4: size
    // 8 turns 12 into 0012. Size 0 adds none.
    const struct {
        int size;
        std::string digits, text;
    } texts[] = {
        {3, "7", "007"}, {3, "123", "123"}, {3, "", "000"}, {8, "12", "0012"}, // held to 4
        {2, "5", "05"},  {0, "5", "5"},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.digits);
        Instruction chrs = Entry(ParamKind::Chrs);
        chrs.ParamSize = static_cast<std::uint8_t>(c.size);
        korvan::StoreParam(chrs, c.digits);
        EXPECT_EQ(chrs.ParamText, c.text);
        EXPECT_EQ(chrs.ParamSize, c.size);
    }
}

} // namespace
