// Shared steps of the tests of Korvan's menu: a scratch folder with a data file, korvan started
// in it with LPT1 going to a file there, and readers for the bar and the entries.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/terminal/harness.h"

namespace terminal_test {

// The bundled sample printer data (samples/<name>).
inline std::string SampleData(std::string_view name) {
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "samples" /
        std::string(name);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline constexpr std::uint8_t PlainAttr = 0x02, EmphasizedAttr = 0x0E, FrameAttr = 0x60,
                              ReversedAttr = 0x70;

// The screen column of a category's entries and the screen row of an entry row.
constexpr int EntryColumn(int cat) {
    return 2 + (cat - 1) * 20;
}
constexpr int EntryRow(int row) {
    return row + 5;
}

struct MenuOptions {
    std::string data{}; // KORVAN.DAT; empty: the sample korvan.dat
    int rows = 25;
    // Keep PLATEN_NOSOUND out: beeps ring the bell, and timed messages and pauses last.
    bool sound = false;
    std::vector<std::pair<std::string, std::string>> env{};
    std::vector<std::string> args{};
    std::string shownText = "F1 Help"; // what shows once the menu is up
    // Keep PLATEN_TEST_NOPAUSE out: timed messages stay for their time (sound implies it).
    bool messagePauses = false;
};

// A key as a string, for tables of keys.
inline std::string K(std::string_view key) {
    return std::string(key);
}

// Korvan in a scratch folder, its printer LPT1 the file lpt1.out there.
class MenuRun {
  public:
    testing::AssertionResult Start(MenuOptions options = {}) {
        dir.WriteFile("KORVAN.DAT", options.data.empty() ? SampleData("korvan.dat") : options.data);
        options.env.emplace_back("PLATEN_LPT1", dir.Path() + "/lpt1.out");
        std::vector<std::string> unset;
        if (options.sound) unset.emplace_back("PLATEN_NOSOUND");
        if (options.sound || options.messagePauses) unset.emplace_back("PLATEN_TEST_NOPAUSE");
        if (auto started = term.Start({.program = ProgramPath("korvan"),
                                       .args = options.args,
                                       .env = options.env,
                                       .unsetEnv = unset,
                                       .directory = dir.Path(),
                                       .rows = options.rows});
            !started)
            return started;
        if (auto shown = term.WaitForText(options.shownText); !shown) return shown;
        return term.WaitQuiet();
    }

    std::uint8_t AttrAt(int row, int col) const {
        return PcAttribute(term.CellAt(row, col)).value_or(0xFF);
    }
    // The entry text (18 cells) at entry row, category.
    std::string Entry(int row, int cat) const {
        return term.TextAt(EntryRow(row), EntryColumn(cat), 18);
    }
    std::uint8_t EntryAttr(int row, int cat) const {
        return AttrAt(EntryRow(row), EntryColumn(cat));
    }
    // Where the bar stands: {category, row}, or {0, 0} when no entry shows reversed.
    std::pair<int, int> Bar() const {
        for (int cat = 1; cat <= 4; ++cat)
            for (int row = 1; row <= 17; ++row)
                if (EntryAttr(row, cat) == ReversedAttr &&
                    AttrAt(EntryRow(row), EntryColumn(cat) + 17) == ReversedAttr)
                    return {cat, row};
        return {0, 0};
    }
    testing::AssertionResult Keys(const std::vector<std::string>& keys) {
        for (const std::string& key : keys)
            if (auto pressed = term.Press(key); !pressed) return pressed;
        return testing::AssertionSuccess();
    }
    // Esc, and the program's end with the terminal as it was.
    void Quit() {
        ASSERT_TRUE(term.Press(Key::Esc));
        EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
        EXPECT_TRUE(term.TerminalRestored());
    }

    ScratchDirectory dir;
    TestTerminal term;
};

} // namespace terminal_test
