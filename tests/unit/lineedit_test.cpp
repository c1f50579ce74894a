#include "toolkit/lineedit.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "toolkit/script_input.h"

using namespace toolkit;

namespace {

constexpr KeyRead Ext(std::uint8_t scan) { return {scan, true}; }
constexpr KeyRead Plain(char c) { return {static_cast<std::uint8_t>(c), false}; }

constexpr std::uint8_t Home = 71, End = 79, Right = 77, Left = 75, Ins = 82, Del = 83, Up = 72;

// The key rules one key at a time, on a field of maxLen 5 at pos with text.
struct FieldCase {
    const char* name;
    std::string text;
    int pos;
    bool overwrite;
    KeyRead key;
    std::string wantText;
    int wantPos;
    KeyOutcome wantOutcome;
};

TEST(EditField, KeyRules) {
    const auto R = KeyOutcome::Redraw, B = KeyOutcome::Beep, N = KeyOutcome::Nothing;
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
        EditField field = MakeEditField(c.text, 1, 1, 7, 1, 70, 7, 5, false, CharRange(32, 126));
        field.pos = c.pos;
        field.overwrite = c.overwrite;
        field.key = c.key;
        EXPECT_EQ(HandleKey(field, {}), c.wantOutcome);
        EXPECT_EQ(field.text, c.wantText);
        EXPECT_EQ(field.pos, c.wantPos);
        EXPECT_FALSE(field.full);
    }
}

TEST(EditField, InsToggles) {
    EditField field = MakeEditField("", 1, 1, 7, 1, 70, 7, 5, false, {});
    field.key = Ext(Ins);
    EXPECT_EQ(HandleKey(field, {}), KeyOutcome::Nothing);
    EXPECT_TRUE(field.overwrite);
    EXPECT_EQ(HandleKey(field, {}), KeyOutcome::Nothing);
    EXPECT_FALSE(field.overwrite);
}

TEST(EditField, MakeCutsAndFillsTheAllowedSet) {
    EditField field = MakeEditField("abcdef", 2, 3, 7, 1, 70, 7, 4, false, {});
    EXPECT_EQ(field.text, "abcd");
    EXPECT_EQ(field.blank, "    ");
    EXPECT_EQ(field.pos, 1);
    EXPECT_EQ(field.allowed.count(), 253u);
    EXPECT_FALSE(field.allowed['\r'] || field.allowed['\n'] || field.allowed['\x1b']);
    EXPECT_TRUE(field.allowed[0] && field.allowed[255]);
    EXPECT_EQ(MakeEditField("x", 1, 1, 7, 1, 1, 7, 200, false, {}).maxLen, 80);
    EXPECT_EQ(MakeEditField("x", 1, 1, 7, 1, 1, 7, 0, false, {}).maxLen, 1);
}

TEST(EditField, MaxLenOneIsFullAfterOneCharacter) {
    EditField field = MakeEditField("7", 1, 1, 7, 1, 70, 7, 1, false, CharsOf("0123456789"));
    field.key = Plain('3');
    EXPECT_EQ(HandleKey(field, {}), KeyOutcome::Redraw);
    EXPECT_EQ(field.text, "3");
    EXPECT_TRUE(field.full);
}

TEST(EditField, QuotedRunStoresEveryScriptCharacter) {
    const ScriptState activeKD{true, true, ScriptVariant::KorvanDobbrin};
    const ScriptState dryKD{true, false, ScriptVariant::KorvanDobbrin};
    const ScriptState dryVT{true, false, ScriptVariant::VedrelTarnwick};
    auto run = [](KeyRead key, const ScriptState& state) {
        EditField field = MakeEditField("ab", 1, 1, 7, 1, 70, 7, 10, true, CharsOf("ab"));
        field.pos = 3;
        field.key = key;
        (void)HandleKey(field, state);
        return field.text;
    };
    EXPECT_EQ(run(Plain('\r'), activeKD), "ab\r");  // not allowed, still text
    EXPECT_EQ(run(Plain('"'), activeKD), "ab\"");
    EXPECT_EQ(run(Plain('z'), dryKD), "abz");      // typed after the script, still in the run
    EXPECT_EQ(run(Plain('z'), dryVT), "ab");       // V/T: only script keys, z is not allowed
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

} // namespace
