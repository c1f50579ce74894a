// The platform keyboard on a real pseudo-terminal: keys typed as xterm sends them arrive as the
// BIOS keys, Esc is told from Alt by time, the cursor query is answered, and every way out
// leaves the terminal as it was.
#include <signal.h>

#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

void StartKeyReader(TestTerminal& term) {
    ASSERT_TRUE(term.Start({.program = FixturePath("key_reader")}));
    ASSERT_TRUE(term.WaitForText("key #0:"));
}

// The row key_reader shows the last key on: "key #N: character scan" in hex.
std::string KeyRow(int count, std::string_view bios) {
    return "key #" + std::to_string(count) + ": " + std::string(bios);
}

TEST(Keyboard, KeysArriveAsBiosKeys) {
    TestTerminal term;
    StartKeyReader(term);
    const struct {
        std::string key, bios;
    } cases[] = {
        {"a", "61 1e"},
        {std::string(Key::Enter), "0d 1c"},
        {std::string(Key::Tab), "09 0f"},
        {std::string(Key::Backspace), "08 0e"},
        {Key::Ctrl('c'), "03 2e"}, // a key, not a signal
        {std::string(Key::CtrlEnter), "0a 1c"},
        {Key::Ctrl('j'), "0a 1c"},
        {"é", "82 00"}, // code page 437
        {std::string(Key::Up), "00 48"},
        {std::string(Key::Down), "00 50"},
        {std::string(Key::Left), "00 4b"},
        {std::string(Key::Right), "00 4d"},
        {Key::Application(Key::Up), "00 48"},
        {std::string(Key::Home), "00 47"},
        {std::string(Key::End), "00 4f"},
        {std::string(Key::PageUp), "00 49"},
        {std::string(Key::PageDown), "00 51"},
        {std::string(Key::Insert), "00 52"},
        {std::string(Key::Delete), "00 53"},
        {Key::F(1), "00 3b"},
        {Key::F(2), "00 3c"},
        {Key::F(5), "00 3f"},
        {Key::F(10), "00 44"},
        {Key::F(11), "00 85"},
        {Key::F(12), "00 86"},
        {Key::F(1, Mod::Shift), "00 54"},
        {Key::F(1, Mod::Ctrl), "00 5e"},
        {Key::F(1, Mod::Alt), "00 68"},
        {Key::F(10, Mod::Ctrl), "00 67"},
        {Key::F(12, Mod::Shift), "00 88"},
        {Key::F(12, Mod::Ctrl), "00 8a"},
        {Key::F(12, Mod::Alt), "00 8c"},
        {Key::WithMods(Key::Left, Mod::Ctrl), "00 73"},
        {Key::WithMods(Key::Right, Mod::Ctrl), "00 74"},
        {Key::WithMods(Key::Home, Mod::Ctrl), "00 77"},
        {Key::WithMods(Key::End, Mod::Ctrl), "00 75"},
        {Key::WithMods(Key::PageUp, Mod::Ctrl), "00 84"},
        {Key::WithMods(Key::PageDown, Mod::Ctrl), "00 76"},
        {Key::Alt("x"), "00 2d"},
    };
    int count = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(term.Type(c.key));
        EXPECT_TRUE(term.WaitForText(KeyRow(++count, c.bios)))
            << "key " << testing::PrintToString(c.key);
    }
    // Still running after Ctrl-C; 'q' ends it.
    ASSERT_TRUE(term.Type("q"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
}

TEST(Keyboard, LoneEscIsEscOnlyAfterItsTimeOut) {
    TestTerminal term;
    StartKeyReader(term);
    ASSERT_TRUE(term.Press(Key::Esc));
    EXPECT_EQ(term.RowText(5), KeyRow(1, "1b 01"));
    ASSERT_TRUE(term.Press("x")); // after the time-out: a key of its own
    EXPECT_EQ(term.RowText(5), KeyRow(2, "78 2d"));
    ASSERT_TRUE(term.Press(std::string(Key::Esc) + "x")); // together: Alt+X
    EXPECT_EQ(term.RowText(5), KeyRow(3, "00 2d"));
    ASSERT_TRUE(term.Type("q"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
}

TEST(Keyboard, CursorQueryIsAnsweredByTheTerminal) {
    TestTerminal term;
    StartKeyReader(term);
    EXPECT_EQ(term.RowText(2), "cursor 3;5");
    ASSERT_TRUE(term.Type("q"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
}

TEST(Keyboard, TerminalRestoredOnEveryWayOut) {
    const struct {
        const char* name;
        int signal; // 0: the 'q' key
    } ways[] = {{"q key", 0},
                {"SIGTERM", SIGTERM},
                {"SIGHUP", SIGHUP},
                {"SIGINT", SIGINT},
                {"SIGQUIT", SIGQUIT}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        TestTerminal term;
        StartKeyReader(term);
        ASSERT_TRUE(term.Type(Key::Ctrl('c'))); // raw: a key, the program goes on
        ASSERT_TRUE(term.WaitForText(KeyRow(1, "03 2e")));
        if (way.signal) {
            term.SendSignal(way.signal);
            EXPECT_EQ(term.WaitExit(), ExitStatus::Signal(way.signal));
        } else {
            ASSERT_TRUE(term.Type("q"));
            EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
        }
        EXPECT_TRUE(term.TerminalRestored());
    }
}

TEST(Keyboard, NoTerminalIsAnErrorNotAHang) {
    ScratchDirectory dir;
    TestTerminal term;
    // setsid leaves the program without a controlling terminal; stderr goes to a file.
    ASSERT_TRUE(term.Start({.program = "/usr/bin/setsid",
                            .args = {"--wait", FixturePath("key_reader")},
                            .stdinFile = "/dev/null",
                            .stderrFile = dir.Path() + "/err.txt"}));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(1));
    EXPECT_EQ(dir.ReadFile("err.txt"), "key_reader: no terminal\n");
}

} // namespace
} // namespace terminal_test
