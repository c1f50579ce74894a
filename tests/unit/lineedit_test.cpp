/*
 * Checks the one-line editor at two levels. The EditField tests build a field, give it one key and
 * call HandleKey, so text, cursor place and outcome can be checked without a screen or keyboard.
 * The EditLineTest tests run the whole loop: Type and Press queue keys, the reader installed in
 * SetUp hands them out, and Cells reads the result back from text memory. Reader, beeper and
 * script buffer outlive a single test, so SetUp sets them again and TearDown takes the two hooks
 * out.
 */
#include "toolkit/lineedit.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/text_memory.h"
#include "platform/video_bios.h"
#include "toolkit/display.h"
#include "toolkit/script_input.h"

using namespace toolkit;

namespace {

constexpr KeyRead Ext(std::uint8_t scan) {
    return {scan, true};
}
constexpr KeyRead Plain(char c) {
    // The cast keeps characters above 127 from turning negative where char is signed.
    return {static_cast<std::uint8_t>(c), false};
}

// Scan codes, which mean these keys only with the extended flag set. As a plain character, 71 is
// the letter G.
constexpr std::uint8_t Home = 71, End = 79, Right = 77, Left = 75, Ins = 82, Del = 83, Up = 72;

// The key rules one key at a time, on a field of maxLen 5 at pos with text.
struct FieldCase {
    const char* name;
    std::string text;
    // Places count from 1, and the text length plus 1 is the place behind the text. For abc that
    // is 4, where typing appends.
    int pos;
    bool overwrite;
    KeyRead key;
    std::string wantText;
    int wantPos;
    KeyOutcome wantOutcome;
};

TEST(EditField, KeyRules) {
    const auto R = KeyOutcome::Redraw, B = KeyOutcome::Beep, N = KeyOutcome::Nothing;
    // In a full field an insert pushes the last character out: x at place 2 of abcde gives axbcd.
    // At place 5 it replaces the e, and the cursor stays there because no sixth place exists.
    // Ctrl+Enter swaps the whole text for a newline without moving the cursor.
    const FieldCase cases[] = {
        {"home", "abc", 3, false, Ext(Home), "abc", 1, R},
        {"home at start", "abc", 1, false, Ext(Home), "abc", 1, B},
        {"end", "abc", 1, false, Ext(End), "abc", 4, R},
        {"end past text", "abc", 4, false, Ext(End), "abc", 4, B},
        {"right", "abc", 1, false, Ext(Right), "abc", 2, R},
        {"right past text", "abc", 4, false, Ext(Right), "abc", 4, B},
        {"right at maxLen", "abcde", 5, false, Ext(Right), "abcde", 5, B},
        {"left", "abc", 2, false, Ext(Left), "abc", 1, R},
        {"left at start", "abc", 1, false, Ext(Left), "abc", 1, B},
        {"del", "abc", 2, false, Ext(Del), "ac", 2, R},
        {"del past text", "abc", 4, false, Ext(Del), "abc", 4, B},
        {"del empty", "", 1, false, Ext(Del), "", 1, B},
        {"other extended", "abc", 1, false, Ext(Up), "abc", 1, B},
        {"backspace", "abc", 3, false, Plain('\b'), "ac", 2, R},
        {"backspace at start", "abc", 1, false, Plain('\b'), "abc", 1, B},
        {"insert", "abc", 2, false, Plain('x'), "axbc", 3, R},
        {"insert into full field", "abcde", 2, false, Plain('x'), "axbcd", 3, R},
        {"insert at last place", "abcde", 5, false, Plain('x'), "abcdx", 5, R},
        {"overwrite", "abc", 2, true, Plain('x'), "axc", 3, R},
        {"overwrite appends", "abc", 4, true, Plain('x'), "abcx", 5, R},
        {"esc clears", "abc", 3, false, Plain('\x1b'), "", 1, R},
        {"ctrl+enter", "abc", 2, false, Plain('\n'), "\n", 2, N},
        {"enter", "abc", 2, false, Plain('\r'), "abc", 2, N},
        {"not allowed", "abc", 2, false, Plain('\x01'), "abc", 2, B},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The allowed set holds printable characters only. Backspace, Enter, Ctrl+Enter and Esc
        // work without being in it, while the character 1 beeps.
        EditField field = MakeEditField(c.text, 1, 1, 7, 1, 70, 7, 5, false, CharRange(32, 126));
        field.pos = c.pos;
        field.overwrite = c.overwrite;
        field.key = c.key;
        EXPECT_EQ(HandleKey(field, {}), c.wantOutcome);
        EXPECT_EQ(field.text, c.wantText);
        EXPECT_EQ(field.pos, c.wantPos);
        // Even five characters in five places leave full unset after a single HandleKey. How input
        // ends in longer fields is tested through EditLine below.
        EXPECT_FALSE(field.full);
    }
}

TEST(EditField, InsToggles) {
    EditField field = MakeEditField("", 1, 1, 7, 1, 70, 7, 5, false, {});
    field.key = Ext(Ins);
    EXPECT_EQ(HandleKey(field, {}), KeyOutcome::Nothing);
    EXPECT_TRUE(field.overwrite);
    // The key is still in the field from the first call, so this is a second press of Ins.
    EXPECT_EQ(HandleKey(field, {}), KeyOutcome::Nothing);
    EXPECT_FALSE(field.overwrite);
}

TEST(EditField, MakeCutsAndFillsTheAllowedSet) {
    EditField field = MakeEditField("abcdef", 2, 3, 7, 1, 70, 7, 4, false, {});
    EXPECT_EQ(field.text, "abcd");
    // The blank is as long as maxLen, not as the text.
    EXPECT_EQ(field.blank, "    ");
    EXPECT_EQ(field.pos, 1);
    // An empty set stands for all 256 characters less the three that end the input: Enter,
    // Ctrl+Enter and Esc.
    EXPECT_EQ(field.allowed.count(), 253u);
    EXPECT_FALSE(field.allowed['\r'] || field.allowed['\n'] || field.allowed['\x1b']);
    EXPECT_TRUE(field.allowed[0] && field.allowed[255]);
    // The length is held to 1 to 80.
    EXPECT_EQ(MakeEditField("x", 1, 1, 7, 1, 1, 7, 200, false, {}).maxLen, 80);
    EXPECT_EQ(MakeEditField("x", 1, 1, 7, 1, 1, 7, 0, false, {}).maxLen, 1);
}

TEST(EditField, MaxLenOneIsFullAfterOneCharacter) {
    EditField field = MakeEditField("7", 1, 1, 7, 1, 70, 7, 1, false, CharsOf("0123456789"));
    field.key = Plain('3');
    EXPECT_EQ(HandleKey(field, {}), KeyOutcome::Redraw);
    // With one place, typing replaces the character although overwrite is off.
    EXPECT_EQ(field.text, "3");
    EXPECT_TRUE(field.full);
}

TEST(EditField, QuotedRunStoresEveryScriptCharacter) {
    // The first flag says that a quoted run is open, the second that the script still has keys to
    // give. The variants differ once the script has run dry while its run is still open.
    const ScriptState activeKD{true, true, ScriptVariant::KorvanDobbrin};
    const ScriptState dryKD{true, false, ScriptVariant::KorvanDobbrin};
    const ScriptState dryVT{true, false, ScriptVariant::VedrelTarnwick};
    auto run = [](KeyRead key, const ScriptState& state) {
        EditField field = MakeEditField("ab", 1, 1, 7, 1, 70, 7, 10, true, CharsOf("ab"));
        // Behind the text, so a stored character is appended and a refused one leaves ab.
        field.pos = 3;
        field.key = key;
        (void)HandleKey(field, state);
        return field.text;
    };
    EXPECT_EQ(run(Plain('\r'), activeKD), "ab\r"); // not allowed, still text
    EXPECT_EQ(run(Plain('"'), activeKD), "ab\"");
    EXPECT_EQ(run(Plain('z'), dryKD), "abz"); // typed after the script, still in the run
    EXPECT_EQ(run(Plain('z'), dryVT), "ab");  // V/T: only script keys, z is not allowed
    // With this variant a typed Backspace edits again instead of being stored as text.
    EXPECT_EQ(run(Plain('\b'), dryVT), "a");
    EXPECT_EQ(run(Plain('\x1b'), dryKD), "ab\x1b");
}

TEST(EditField, Terminators) {
    EXPECT_TRUE(IsTerminator(Plain('\r')));
    EXPECT_TRUE(IsTerminator(Plain('\n')));
    EXPECT_TRUE(IsTerminator(Plain('\x1b')));
    EXPECT_FALSE(IsTerminator(Ext(27))); // an extended key with scan code 27 is no Esc
    EXPECT_FALSE(IsTerminator(Plain('a')));
}

// EditLine itself, with keys from a fake keyboard (or the script buffer) and the screen read
// back from text memory.
class EditLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ResetVideo(platform::VideoAdapter::Ega, 25);
        display.Adapter = AdapterEga;
        keys.clear();
        cursorAtRead.clear();
        beeps = 0;
        SetKeyboardReader([this] {
            const platform::CursorInfo cursor = platform::GetCursor(0);
            // Noted before the key is handed over, so an entry shows where the editor had put the
            // cursor while waiting. The platform counts columns from 0, hence the 1.
            cursorAtRead.push_back(cursor.column + 1);
            if (keys.empty()) {
                ADD_FAILURE() << "the editor read more keys than were typed";
                // Enter ends the edit, so a test with too few keys fails instead of waiting
                // without end.
                return platform::BiosKey{13, 28};
            }
            const platform::BiosKey key = keys.front();
            keys.pop_front();
            return key;
        });
        SetEditorBeep([this] { ++beeps; });
        // An empty script replaces what an earlier test may have left in the buffer. Otherwise a
        // scripted edit would take those keys first.
        ASSERT_TRUE(LoadScript("", "", ScriptVariant::KorvanDobbrin)); // no script
    }
    void TearDown() override {
        // Both hooks hold a pointer to this fixture and must be gone before it is destroyed.
        SetKeyboardReader({});
        SetEditorBeep({});
    }

    void Type(std::string_view text) {
        for (char c : text)
            keys.push_back({static_cast<std::uint8_t>(c), 0});
    }
    // A character of 0 marks an extended key, and the scan code then says which one.
    void Press(std::uint8_t scan) { keys.push_back({0, scan}); }

    // Edits text at (5, 10) in 0x70, indicator at (5, 70) in 0x1E.
    std::string Edit(std::string text, int maxLen, bool scripted = false,
                     const CharSet& allowed = {}) {
        EditLine(text, 5, 10, 0x70, 5, 70, 0x1E, maxLen, scripted, allowed);
        // Unread keys mean that the edit ended earlier than the test expected.
        EXPECT_TRUE(keys.empty()) << keys.size() << " typed keys left unread";
        return text;
    }

    static std::string Cells(int row, int col, int count, std::uint8_t* attrOut = nullptr) {
        // A cell is two bytes, the character and then its attribute, and a row is 160 bytes. Row
        // 5, column 10 starts at 4 * 160 + 9 * 2 = 658. The attribute handed back is that of the
        // first cell.
        std::vector<std::uint8_t> bytes(2 * static_cast<std::size_t>(count));
        platform::LoadTextMemory(static_cast<std::size_t>((row - 1) * 160 + (col - 1) * 2),
                                 bytes.data(), bytes.size());
        std::string chars;
        for (int i = 0; i < count; ++i)
            chars += static_cast<char>(bytes[2 * i]);
        if (attrOut) *attrOut = bytes[1];
        return chars;
    }

    std::deque<platform::BiosKey> keys;
    std::vector<int> cursorAtRead; // cursor column (1-based) at each key read
    int beeps = 0;
};

TEST_F(EditLineTest, FirstKeyReplacesOrKeepsTheProposedText) {
    // A typed character as the first key drops the proposal. A cursor key first keeps it for
    // editing, so Right and then x inserts at place 2.
    Type("x\r");
    EXPECT_EQ(Edit("abc", 10), "x");
    Press(Right);
    Type("x\r");
    EXPECT_EQ(Edit("abc", 10), "axbc");
    Type("\r");
    EXPECT_EQ(Edit("abc", 10), "abc");
    Type("\b\r"); // Backspace is a typed key too: the proposal goes, then it beeps
    EXPECT_EQ(Edit("abc", 10), "");
    EXPECT_EQ(beeps, 1);
}

TEST_F(EditLineTest, EndingKeys) {
    Type("\x1b");
    const std::string cancelled = Edit("abc", 10);
    // Cancelling gives a single zero byte, which keeps it apart from an empty text confirmed with
    // Enter.
    EXPECT_EQ(cancelled, std::string(1, '\0'));
    EXPECT_TRUE(EditCancelled(cancelled));
    EXPECT_FALSE(EditCancelled(""));
    Type("ab\x1b");
    EXPECT_TRUE(EditCancelled(Edit("", 10)));
    Type("\n");
    EXPECT_EQ(Edit("abc", 10), "\n");
    Press(End);
    // Ctrl+Enter gives back the newline alone, even after edits. What was typed before it is
    // dropped.
    Type("de\n");
    EXPECT_EQ(Edit("abc", 10), "\n");
}

TEST_F(EditLineTest, AFullFieldEndsTheInput) {
    // No Enter is queued: the third character fills the field and ends the edit.
    Type("xyz");
    EXPECT_EQ(Edit("", 3), "xyz");
    Type("7");
    EXPECT_EQ(Edit("1", 1, false, CharsOf("0123456789")), "7");
    // A proposal that fills the field ends at the second key, whatever it is.
    Press(Right);
    Press(Left);
    EXPECT_EQ(Edit("80", 2), "80");
}

TEST_F(EditLineTest, CursorAndScreen) {
    Press(End);
    Type("\r");
    // The field covers columns 10 to 14. End would go to 15, behind the last place.
    EXPECT_EQ(Edit("abcde", 5), "abcde");
    // After End on a full field the redraw lowers the cursor onto the last character.
    EXPECT_EQ(cursorAtRead, (std::vector<int>{10, 14}));

    std::uint8_t attr = 0;
    Type("q\r");
    EXPECT_EQ(Edit("abcde", 5), "q");
    // Six cells are read for a field of five. The four places behind q have been blanked, and the
    // cell after the field is blank too.
    EXPECT_EQ(Cells(5, 10, 6, &attr), "q    \x20");
    EXPECT_EQ(attr, 0x70);
    EXPECT_EQ(Cells(5, 70, 3, &attr), "Ins");
    EXPECT_EQ(attr, 0x1E);

    Press(Ins);
    Type("\r");
    (void)Edit("", 5);
    EXPECT_EQ(Cells(5, 70, 3), "Ovr");
}

TEST_F(EditLineTest, OverwriteAndDelete) {
    Press(Ins);
    Press(Right);
    Type("XY");
    Press(Home);
    Press(Del);
    Type("\r");
    // Right moves to place 2, XY overwrites bc to give aXYd, and Home with Del then removes the a.
    // Ins as the first key does not drop the proposal.
    EXPECT_EQ(Edit("abcd", 10), "XYd");
    Press(End);
    Type("\b\b\r");
    EXPECT_EQ(Edit("abcd", 10), "ab");
}

TEST_F(EditLineTest, UnusableKeysBeep) {
    Press(Left);
    Press(Up);
    Press(59); // F1
    Type("\x01\r");
    EXPECT_EQ(Edit("abc", 10, false, CharRange(32, 126)), "abc");
    // One beep each for Left at the start, Up, F1 and the character outside the allowed set.
    EXPECT_EQ(beeps, 4);
}

TEST_F(EditLineTest, ScriptedKeysComeFromTheBufferThenTheKeyboard) {
    ASSERT_TRUE(LoadScript("READ.ME^M #0#77x^M", "", ScriptVariant::VedrelTarnwick));
    // The first ^M ends this edit, and the rest of the script stays in the buffer for later
    // readers.
    EXPECT_EQ(Edit("old", 50, true), "READ.ME");
    // Takes the blank between the two inputs. Left there, it would be the first key of the next
    // edit and replace abc.
    EXPECT_EQ(NextScriptKey(), ' ');
    EXPECT_EQ(Edit("abc", 50, true), "axbc"); // #0#77 is Right
    Type("k\r");
    // The script is used up by now, so the same call goes on with the keyboard.
    EXPECT_EQ(Edit("abc", 50, true), "k");
    Type("z\r");
    EXPECT_EQ(Edit("abc", 50, false), "z");
}

TEST_F(EditLineTest, QuotedScriptTextKeepsTerminators) {
    ASSERT_TRUE(LoadScript("\"a^Mb\"^M", "", ScriptVariant::VedrelTarnwick));
    // The ^M inside the quotes is stored although the set allows only a and b. The one after the
    // closing quote ends the edit.
    EXPECT_EQ(Edit("", 20, true, CharsOf("ab")), "a\rb");
}

TEST_F(EditLineTest, QuoteTypedAfterAnOpenRun) {
    // Korvan's copy closes the run on the quote and ignores it; Vedrel's stores it.
    ASSERT_TRUE(LoadScript("\"ab", "", ScriptVariant::KorvanDobbrin));
    // The script has no closing quote, so its run is still open when these keys are typed.
    Type("c\"\r");
    EXPECT_EQ(Edit("", 20, true), "abc");
    ASSERT_TRUE(LoadScript("\"ab", "", ScriptVariant::VedrelTarnwick));
    Type("c\"\r");
    EXPECT_EQ(Edit("", 20, true), "abc\"");
}

TEST(EditLineDeathTest, NoTerminalEndsTheProgram) {
    // The threadsafe style starts the test program anew for the child instead of going on in a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        // The process leaves its session and with it the terminal. No keyboard reader is installed
        // here, so EditLine has to look for a real one.
        setsid(); // no controlling terminal
        ASSERT_TRUE(LoadScript("", "", ScriptVariant::KorvanDobbrin));
        std::string text = "abc";
        EditLine(text, 5, 10, 0x70, 5, 70, 0x70, 10, true, {});
    };
    // The message is a pattern matched against standard error, hence the escaped full stop.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "No terminal to read keys from\\.");
}

} // namespace
