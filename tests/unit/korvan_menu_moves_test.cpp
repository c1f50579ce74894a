// The menu bar's moves over the four columns: every move key, its beeps at the ends, subheads
// passed over (and the end rule when a subhead ends the menu), and selection by key.
#include <gtest/gtest.h>

#include "korvan/menu_moves.h"
#include "printerdata_test_support.h"
#include "toolkit/keys.h"

namespace {

using korvan::MenuPlace;
using korvan::MoveBar;

// Three categories: A (4 entries, a subhead at row 3 and at its end), B (2), C (3, a subhead
// first).
constexpr std::string_view ThreeColumns = "Test printer\r\n"
                                          "Alpha\r\n"
                                          "Aa=1\r\n"
                                          "Ab=2\r\n"
                                          "@Mid\r\n"
                                          "Ac=3\r\n"
                                          "@End\r\n"
                                          "Beta\r\n"
                                          "Ba=4\r\n"
                                          "Bb=5\r\n"
                                          "Gamma\r\n"
                                          "@Top\r\n"
                                          "Ca=6\r\n"
                                          "Cb=7\r\n";

class MenuMoves : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(printerdata_test::LoadBytes(data, ThreeColumns)); }
    printerdata::PrinterData data;
};

TEST_F(MenuMoves, TheKeyTable) {
    using namespace toolkit;
    const struct {
        const char* what;
        MenuPlace from;
        std::uint8_t key;
        MenuPlace to;
        bool beep;
    } cases[] = {
        {"Up one row", {2, 2}, KeyUp, {2, 1}, false},
        {"Up from row 1: last entry of the previous category", {2, 1}, KeyUp, {1, 4}, false},
        {"Up from the first entry wraps to the last category", {1, 1}, KeyUp, {3, 3}, false},
        {"PgUp to row 1", {2, 2}, KeyPgUp, {2, 1}, false},
        {"PgUp on row 1 beeps", {2, 1}, KeyPgUp, {2, 1}, true},
        {"Home", {3, 2}, KeyHome, {1, 1}, false},
        {"Home on the first entry beeps", {1, 1}, KeyHome, {1, 1}, true},
        {"Down one row", {2, 1}, KeyDown, {2, 2}, false},
        {"Down from a category's end", {2, 2}, KeyDown, {3, 2}, false}, // passes subhead Top
        {"Down from the last entry wraps", {3, 3}, KeyDown, {1, 1}, false},
        {"PgDn to the category's end", {3, 2}, KeyPgDn, {3, 3}, false},
        {"PgDn at the end beeps", {2, 2}, KeyPgDn, {2, 2}, true},
        {"End", {1, 1}, KeyEnd, {3, 3}, false},
        {"End on the last entry beeps", {3, 3}, KeyEnd, {3, 3}, true},
        {"Right keeps the row", {1, 2}, KeyRight, {2, 2}, false},
        {"Right to a shorter category takes its last row", {1, 4}, KeyRight, {2, 2}, false},
        {"Right from the last category wraps", {3, 2}, KeyRight, {1, 2}, false},
        {"Ctrl+Right", {1, 1}, KeyCtrlRight, {3, 2}, false}, // row 1 is a subhead: on by Down
        {"Ctrl+Right in the last category beeps", {3, 2}, KeyCtrlRight, {3, 2}, true},
        {"Left keeps the row", {2, 2}, KeyLeft, {1, 2}, false},
        {"Left from the first category wraps", {1, 2}, KeyLeft, {3, 2}, false},
        {"Ctrl+Left", {3, 3}, KeyCtrlLeft, {1, 2}, false}, // row 3 is a subhead: on by Up
        {"Ctrl+Left in the first category beeps", {1, 2}, KeyCtrlLeft, {1, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const korvan::MoveOutcome moved = MoveBar(data, c.from, c.key);
        EXPECT_EQ(moved.place, c.to);
        EXPECT_EQ(moved.beep, c.beep);
    }
}

TEST_F(MenuMoves, SubheadsArePassedOver) {
    using namespace toolkit;
    // Down onto the subhead in the middle of A goes on to the entry after it.
    EXPECT_EQ(MoveBar(data, {1, 2}, KeyDown).place, (MenuPlace{1, 4}));
    // A's last entry is a subhead: Down from the entry above it moves on to row 1 of B.
    EXPECT_EQ(MoveBar(data, {1, 4}, KeyDown).place, (MenuPlace{2, 1}));
    // Up onto the subhead goes on upwards.
    EXPECT_EQ(MoveBar(data, {1, 4}, KeyUp).place, (MenuPlace{1, 2}));
    // Up from B's row 1 lands on A's last entry, a subhead, and goes on up.
    EXPECT_EQ(MoveBar(data, {2, 1}, KeyUp).place, (MenuPlace{1, 4}));
}

TEST_F(MenuMoves, ABarOnASubheadMovesOneStep) {
    using namespace toolkit;
    // Standing on a subhead (as a fresh menu can, when row 1 is one), PgDn and End act as Down,
    // PgUp and Home as Up.
    EXPECT_EQ(MoveBar(data, {3, 1}, KeyPgDn).place, (MenuPlace{3, 2}));
    EXPECT_EQ(MoveBar(data, {3, 1}, KeyEnd).place, (MenuPlace{3, 2}));
    EXPECT_EQ(MoveBar(data, {3, 1}, KeyPgUp).place, (MenuPlace{2, 2}));
    EXPECT_EQ(MoveBar(data, {1, 3}, KeyHome).place, (MenuPlace{1, 2}));
    EXPECT_EQ(MoveBar(data, {1, 3}, KeyRight).place, (MenuPlace{1, 4}));
}

// A menu whose first and last entries are subheads.
constexpr std::string_view SubheadEnds = "Test printer\r\n"
                                         "Only\r\n"
                                         "@First\r\n"
                                         "Aa=1\r\n"
                                         "@Last\r\n";

TEST(MenuMovesAtTheEnds, ASubheadAtAnEndStaysWithABeep) {
    using namespace toolkit;
    printerdata::PrinterData data;
    ASSERT_FALSE(printerdata_test::LoadBytes(data, SubheadEnds));
    // Down from the entry onto the closing subhead: no further, a beep.
    korvan::MoveOutcome moved = MoveBar(data, {1, 2}, KeyDown);
    EXPECT_EQ(moved.place, (MenuPlace{1, 3}));
    EXPECT_TRUE(moved.beep);
    // On it, a downward key does nothing but beep; an upward one leaves it.
    moved = MoveBar(data, {1, 3}, KeyPgDn);
    EXPECT_EQ(moved.place, (MenuPlace{1, 3}));
    EXPECT_TRUE(moved.beep);
    EXPECT_EQ(MoveBar(data, {1, 3}, KeyUp).place, (MenuPlace{1, 2}));
    // The same upwards at the first entry.
    moved = MoveBar(data, {1, 2}, KeyUp);
    EXPECT_EQ(moved.place, (MenuPlace{1, 1}));
    EXPECT_TRUE(moved.beep);
    moved = MoveBar(data, {1, 1}, KeyHome);
    EXPECT_EQ(moved.place, (MenuPlace{1, 1}));
    EXPECT_TRUE(moved.beep);
    // One category: Right and Left beep.
    EXPECT_TRUE(MoveBar(data, {1, 2}, KeyRight).beep);
    EXPECT_TRUE(MoveBar(data, {1, 2}, KeyLeft).beep);
}

TEST(MenuMovesAtTheEnds, AMenuOfOnlySubheadsEndsEveryMoveWithABeep) {
    using namespace toolkit;
    printerdata::PrinterData data;
    ASSERT_FALSE(printerdata_test::LoadBytes(data, "P\r\nA\r\n@x\r\n@y\r\nB\r\n@z\r\n"));
    for (std::uint8_t key : {KeyUp, KeyPgUp, KeyHome, KeyDown, KeyPgDn, KeyEnd, KeyRight,
                             KeyCtrlRight, KeyLeft, KeyCtrlLeft}) {
        for (MenuPlace from : {MenuPlace{1, 1}, MenuPlace{1, 2}, MenuPlace{2, 1}}) {
            SCOPED_TRACE(testing::Message()
                         << "key " << int{key} << " from " << from.cat << "," << from.row);
            EXPECT_TRUE(MoveBar(data, from, key).beep);
        }
    }
}

TEST_F(MenuMoves, NextItemGoesInMenuOrder) {
    EXPECT_EQ(korvan::NextItem(data, {1, 3}), (MenuPlace{1, 4}));
    EXPECT_EQ(korvan::NextItem(data, {1, 5}), (MenuPlace{2, 1}));
    EXPECT_EQ(korvan::NextItem(data, {3, 3}), (MenuPlace{1, 1}));
}

TEST_F(MenuMoves, TypedKeysFindTheFirstInstructionInMenuOrder) {
    ASSERT_FALSE(printerdata_test::LoadBytes(
        data, "P\r\nA\r\n@BO\r\nBold one=1\r\nB\r\nBold two=2\r\nItalic=3\r\n"));
    EXPECT_EQ(korvan::FindByKey(data, "BO"), (MenuPlace{1, 2}));
    EXPECT_EQ(korvan::FindByKey(data, "IT"), (MenuPlace{2, 2}));
    EXPECT_EQ(korvan::FindByKey(data, "ZZ"), std::nullopt);
    EXPECT_EQ(korvan::FindByKey(data, "@@"), std::nullopt); // a subhead is never chosen
}

} // namespace
