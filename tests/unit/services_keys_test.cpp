/*
 * Checks the keyboard helpers: scan codes mapped to compact key codes, raw BIOS keys split into
 * plain and extended ones, and a line editor that echoes as it reads. The editor is driven through
 * ports that take keys from a queue and record its output, so each case can compare the text, the
 * screen and the keys left unread.
 */
#include "toolkit/keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

using namespace toolkit;

TEST(ServicesKeys, KeyCodeTable) {
    struct Row {
        int scan, code;
    };
    const Row rows[] = {
        {72, 0},  {73, 1},  {132, 2},  {71, 3},   {119, 4},  {80, 5},   {81, 6},   {118, 7},
        {79, 8},  {117, 9}, {77, 10},  {116, 11}, {75, 12},  {115, 13}, {82, 14},  {83, 15},
        {59, 17}, {68, 26}, {133, 27}, {134, 28}, {94, 29},  {103, 38}, {137, 39}, {138, 40},
        {84, 41}, {93, 50}, {135, 51}, {136, 52}, {104, 53}, {113, 62}, {139, 63}, {140, 64},
    };
    // Collects the scan codes that have a code of their own, so the last loop can require the
    // fallback for the rest of the 256.
    std::set<int> listed;
    for (const Row& row : rows) {
        EXPECT_EQ(KeyCode(std::uint8_t(row.scan)), row.code) << "scan " << row.scan;
        listed.insert(row.scan);
    }
    // Every F-key block is consecutive between its ends.
    for (int k = 0; k < 10; ++k) {
        // The blocks run without gaps: scan codes 59 to 68 give 17 to 26, for example.
        EXPECT_EQ(KeyCode(std::uint8_t(59 + k)), 17 + k);
        EXPECT_EQ(KeyCode(std::uint8_t(94 + k)), 29 + k);
        EXPECT_EQ(KeyCode(std::uint8_t(84 + k)), 41 + k);
        EXPECT_EQ(KeyCode(std::uint8_t(104 + k)), 53 + k);
        listed.insert({59 + k, 94 + k, 84 + k, 104 + k});
    }
    // Everything else, the keypad 5 (76) among them, is "any other".
    EXPECT_EQ(KeyCode(76), KeyOther);
    // The counter is an int because a byte could never reach 256 and the loop would not end.
    for (int scan = 0; scan < 256; ++scan) {
        if (listed.count(scan)) continue;
        EXPECT_EQ(KeyCode(std::uint8_t(scan)), 16) << "scan " << scan;
    }
}

TEST(ServicesKeys, KeyReadOfSplitsExtendedKeys) {
    EXPECT_EQ(KeyReadOf({'a', 30}), (KeyRead{'a', false}));
    // A character of 0 marks an extended key, and the scan code then becomes the value; otherwise
    // the scan code is dropped.
    EXPECT_EQ(KeyReadOf({0, 75}), (KeyRead{75, true}));
    EXPECT_EQ(KeyReadOf({27, 1}), (KeyRead{27, false}));
}

namespace {

// Scripted keys; the echo and the beeps are recorded in order ("!" for a beep).
struct Script {
    std::deque<KeyRead> keys;
    std::string screen;
    LineInputPorts Ports() {
        // The ports hold a pointer to this Script, so it must outlive them. An empty queue answers
        // nullopt, which tells the editor that no more keys will come.
        return {[this]() -> std::optional<KeyRead> {
                    if (keys.empty()) return std::nullopt;
                    KeyRead key = keys.front();
                    keys.pop_front();
                    return key;
                },
                [this](std::string_view text) { screen += text; }, [this] { screen += '!'; }};
    }
};

KeyRead Plain(char c) {
    return {std::uint8_t(c), false};
}
KeyRead Extended(std::uint8_t scan) {
    return {scan, true};
}

} // namespace

TEST(ServicesKeys, ReadLineEchoEditsAndEnds) {
    struct Case {
        const char* name;
        std::vector<KeyRead> keys;
        std::size_t maxLen;
        bool ended;
        std::string text, screen;
        std::size_t keysLeft;
    };
    // Deleting echoes backspace, space, backspace to wipe the character on screen. Escape replaces
    // the text typed so far but does not wipe its echo. Reaching maxLen ends the line without
    // Enter, so with a limit of 3 the '4' stays in the queue. When the keys run out the result is
    // false, yet the text read so far is kept.
    const Case cases[] = {
        {"enter ends", {Plain('1'), Plain('2'), Plain('\r'), Plain('9')}, 5, true, "12", "12", 1},
        {"backspace and left delete",
         {Plain('a'), Plain('b'), Plain('\b'), Extended(ScanLeft), Plain('c'), Plain('\r')},
         5,
         true,
         "c",
         "ab\b \b\b \bc",
         0},
        {"delete on empty beeps",
         {Plain('\b'), Extended(ScanLeft), Plain('\r')},
         5,
         true,
         "",
         "!!",
         0},
        {"other extended keys beep",
         {Extended(72), Plain('x'), Plain('\r')},
         5,
         true,
         "x",
         "!x",
         0},
        {"escape gives escape alone",
         {Plain('a'), Plain('\x1b'), Plain('b')},
         5,
         true,
         "\x1b",
         "a",
         1},
        {"full at maxLen",
         {Plain('1'), Plain('2'), Plain('3'), Plain('4')},
         3,
         true,
         "123",
         "123",
         1},
        {"keys run out", {Plain('1')}, 3, false, "1", "1", 0},
    };
    for (const Case& c : cases) {
        Script script{{c.keys.begin(), c.keys.end()}, {}};
        // The old content shows that the editor starts from an empty line rather than adding to
        // what was there.
        std::string s = "old";
        EXPECT_EQ(ReadLineEcho(s, c.maxLen, script.Ports()), c.ended) << c.name;
        EXPECT_EQ(s, c.text) << c.name;
        EXPECT_EQ(script.screen, c.screen) << c.name;
        EXPECT_EQ(script.keys.size(), c.keysLeft) << c.name;
    }
}
