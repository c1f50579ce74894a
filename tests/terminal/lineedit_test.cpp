// The line editor on a real emulated terminal, run by screen_demo --edit: the field and its
// Ins/Ovr indicator as shown, the cursor in the field, insert and overwrite, Home, End, Del,
// Backspace, and what the editor returns.
#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

// Where screen_demo draws its parts: the tests read fixed cells, so these must change together
// with the demo's layout. The field runs right from column 10, so a length above 30 would reach
// the indicator at column 40.
constexpr int FieldRow = 21, FieldColumn = 10, IndicatorColumn = 40, ReportRow = 22;

// Starts the editor on `text` and waits until it shows.
void StartEditor(TestTerminal& term, const std::string& text, int maxLen = 20,
                 std::vector<std::pair<std::string, std::string>> env = {},
                 std::vector<std::string> unsetEnv = {}) {
    // ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling
    // test carries on with its next line.
    ASSERT_TRUE(term.Start({.program = FixturePath("screen_demo"),
                            .args = {"--edit", text, "--max", std::to_string(maxLen)},
                            .env = std::move(env),
                            .unsetEnv = std::move(unsetEnv)}));
    // The editor starts in insert mode, so "Ins" marks it as up. The indicator alone does not show
    // that the field and cursor are in place, hence the wait for quiet after it.
    ASSERT_TRUE(term.WaitForText("Ins"));
    ASSERT_TRUE(term.WaitQuiet());
}

// Reads exactly length cells, blanks included, so "abc" in a field of 8 comes back with five
// trailing spaces and leftovers of deleted text would show.
std::string Field(const TestTerminal& term, int length) {
    return term.TextAt(FieldRow, FieldColumn, length);
}
std::string Indicator(const TestTerminal& term) {
    return term.TextAt(FieldRow, IndicatorColumn, 3);
}
// Counts from 1 inside the field: a cursor on FieldColumn gives 1, and one just after "abc", at
// column 13, gives 4.
int CursorColumn(const TestTerminal& term) {
    return term.CursorPosition().column - FieldColumn + 1;
}

// Presses each key in turn, then waits for the editor to end and returns its report.
std::string Edit(TestTerminal& term, const std::vector<std::string>& keys) {
    // The keys must finish the edit, by Enter, Ctrl+Enter, Esc or a letter that fills the field,
    // since the exit is awaited next. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    for (const auto& key : keys) {
        EXPECT_TRUE(term.Press(key));
    }
    // A cancelled edit exits with 0 as well, so only the report row tells the two outcomes apart.
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
    return term.RowText(ReportRow);
}

// With a length of 8 the field covers columns 10 to 17: column 17 must still have the field's 0x70
// and column 18 the screen's 0x07. The cursor starts on the first character, not after the text.
TEST(LineEditor, ShowsTheFieldTheIndicatorAndTheCursor) {
    TestTerminal term;
    StartEditor(term, "abc", 8);
    EXPECT_EQ(Field(term, 8), "abc     ");
    EXPECT_EQ(PcAttribute(term.CellAt(FieldRow, FieldColumn)), 0x70);
    EXPECT_EQ(PcAttribute(term.CellAt(FieldRow, FieldColumn + 7)), 0x70); // the blank part too
    EXPECT_EQ(PcAttribute(term.CellAt(FieldRow, FieldColumn + 8)), 0x07); // and no further
    EXPECT_EQ(Indicator(term), "Ins");
    EXPECT_EQ(PcAttribute(term.CellAt(FieldRow, IndicatorColumn)), 0x0F);
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_EQ(term.CursorPosition(), (Position{FieldRow, FieldColumn}));
}

TEST(LineEditor, WhatItReturns) {
    const struct {
        const char* name;
        std::string text;
        int maxLen;
        // Two cases have no Enter, because a typed letter that leaves the text at its full length
        // ends the input. With "abcd" and a length of 4, Right puts the cursor on b, x makes
        // "axbcd", the d is cut off and "axbc" is returned at once.
        std::vector<std::string> keys;
        // The whole report row is compared. A line feed is expected there in the form #10, so that
        // it can be read on one row.
        std::string report;
    } cases[] = {
        {"Enter at once keeps the text", "abc", 20, {std::string(Key::Enter)}, R"(returned "abc")"},
        {"a first letter replaces the text",
         "abc",
         20,
         {"x", std::string(Key::Enter)},
         R"(returned "x")"},
        {"after an arrow key a letter is inserted",
         "abc",
         20,
         {std::string(Key::Right), "x", std::string(Key::Enter)},
         R"(returned "axbc")"},
        {"overwrite replaces",
         "abc",
         20,
         {std::string(Key::Insert), std::string(Key::Right), "x", std::string(Key::Enter)},
         R"(returned "axc")"},
        {"overwrite appends past the end",
         "abc",
         20,
         {std::string(Key::Insert), std::string(Key::End), "d", std::string(Key::Enter)},
         R"(returned "abcd")"},
        {"Home then a letter inserts at the start",
         "abc",
         20,
         {std::string(Key::End), std::string(Key::Home), "x", std::string(Key::Enter)},
         R"(returned "xabc")"},
        {"End then a letter appends",
         "abc",
         20,
         {std::string(Key::End), "d", std::string(Key::Enter)},
         R"(returned "abcd")"},
        {"Del removes under the cursor",
         "abc",
         20,
         {std::string(Key::Delete), std::string(Key::Enter)},
         R"(returned "bc")"},
        {"Del at the end changes nothing",
         "abc",
         20,
         {std::string(Key::End), std::string(Key::Delete), std::string(Key::Enter)},
         R"(returned "abc")"},
        {"Backspace removes before the cursor",
         "abc",
         20,
         {std::string(Key::End), std::string(Key::Backspace), std::string(Key::Enter)},
         R"(returned "ab")"},
        {"inserting into a full field loses the last character",
         "abcd",
         4,
         {std::string(Key::Right), "x"},
         R"(returned "axbc")"},
        {"typing up to the length ends the input", "", 3, {"x", "y", "z"}, R"(returned "xyz")"},
        {"Esc at once cancels", "abc", 20, {std::string(Key::Esc)}, "cancelled"},
        {"Esc after typing cancels", "abc", 20, {"x", "y", std::string(Key::Esc)}, "cancelled"},
        {"Ctrl+Enter returns LF", "abc", 20, {std::string(Key::CtrlEnter)}, R"(returned "#10")"},
        {"Ctrl+J is Ctrl+Enter too", "abc", 20, {Key::Ctrl('j')}, R"(returned "#10")"},
        {"typed text is code page 437", "", 20, {"é", std::string(Key::Enter)}, R"(returned "é")"},
    };
    // Every case runs the demo afresh, since Edit waits for it to exit; the trace names the case
    // when a check inside a helper fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTerminal term;
        StartEditor(term, c.text, c.maxLen);
        EXPECT_EQ(Edit(term, c.keys), c.report);
    }
}

// The screen is read straight after each Press with no wait between, so these checks depend on
// Press returning after the demo has reacted.
TEST(LineEditor, InsAndOvrIndicator) {
    TestTerminal term;
    StartEditor(term, "abc");
    ASSERT_TRUE(term.Press(Key::Insert));
    EXPECT_EQ(Indicator(term), "Ovr");
    EXPECT_EQ(PcAttribute(term.CellAt(FieldRow, IndicatorColumn)), 0x0F);
    ASSERT_TRUE(term.Press(Key::Insert));
    EXPECT_EQ(Indicator(term), "Ins");
    EXPECT_EQ(Field(term, 3), "abc"); // Ins keeps the proposed text
    EXPECT_EQ(Edit(term, {std::string(Key::Enter)}), R"(returned "abc")");
}

// One run traced on "abc": End goes to 4, Left to 3, Home to 1 and Right to 2. Del then takes out
// the b without moving the cursor, and x goes in at 2 and pushes the cursor to 3.
TEST(LineEditor, CursorFollowsHomeEndAndTheArrows) {
    TestTerminal term;
    StartEditor(term, "abc", 5);
    EXPECT_EQ(CursorColumn(term), 1);
    ASSERT_TRUE(term.Press(Key::End));
    EXPECT_EQ(CursorColumn(term), 4); // after the last character
    ASSERT_TRUE(term.Press(Key::Left));
    EXPECT_EQ(CursorColumn(term), 3);
    ASSERT_TRUE(term.Press(Key::Home));
    EXPECT_EQ(CursorColumn(term), 1);
    ASSERT_TRUE(term.Press(Key::Right));
    EXPECT_EQ(CursorColumn(term), 2);
    ASSERT_TRUE(term.Press(Key::Delete));
    // All five cells are read to show that the cell freed by the deletion is blanked.
    EXPECT_EQ(Field(term, 5), "ac   ");
    EXPECT_EQ(CursorColumn(term), 2);
    // The letter is inserted instead of replacing the whole text because other keys came before
    // it.
    ASSERT_TRUE(term.Press("x"));
    EXPECT_EQ(Field(term, 5), "axc  ");
    EXPECT_EQ(CursorColumn(term), 3);
    EXPECT_EQ(term.CursorPosition().row, FieldRow);
}

// End normally goes one past the text, which would be 4 here, but a field of 3 has no such cell. A
// proposed text that is already full does not end the input by itself; Enter is still needed.
TEST(LineEditor, EndOfAFullFieldStaysOnTheLastCharacter) {
    TestTerminal term;
    StartEditor(term, "abc", 3);
    ASSERT_TRUE(term.Press(Key::End));
    EXPECT_EQ(CursorColumn(term), 3);
    EXPECT_EQ(Edit(term, {std::string(Key::Enter)}), R"(returned "abc")");
}

TEST(LineEditor, KeysItCannotUseBeep) {
    TestTerminal term;
    // With sound on, the error beep is the terminal bell.
    StartEditor(term, "abc", 20, {}, {"PLATEN_NOSOUND"});
    ASSERT_TRUE(term.Press(Key::Home)); // already at the start
    ASSERT_TRUE(term.Press(Key::Left));
    ASSERT_TRUE(term.Press(Key::F(1)));
    // One bell for each of the three keys: Home and Left have nowhere to go from the first
    // character, and F1 has no use in the editor. The count runs on from the start, so it must
    // still be 3 after End.
    EXPECT_EQ(term.BellCount(), 3);
    ASSERT_TRUE(term.Press(Key::End)); // a key it can use: no beep
    EXPECT_EQ(term.BellCount(), 3);
    EXPECT_EQ(Field(term, 3), "abc");
    EXPECT_EQ(Edit(term, {std::string(Key::Enter)}), R"(returned "abc")");
}

TEST(LineEditor, NoBellWithSoundOff) {
    TestTerminal term;
    StartEditor(term, "abc", 20, {{"PLATEN_NOSOUND", "1"}});
    // The same key rings the bell in the test above, so a count of 0 here is due to the variable.
    ASSERT_TRUE(term.Press(Key::Home));
    EXPECT_EQ(term.BellCount(), 0);
    EXPECT_EQ(Edit(term, {std::string(Key::Esc)}), "cancelled");
}

} // namespace
} // namespace terminal_test
