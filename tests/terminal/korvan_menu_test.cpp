// Korvan's instruction menu on a real emulated terminal: the frame and columns, the bar's moves
// over subheads and category ends, the On/Off/Silent steps and their texts, number and code
// entry, Del, the help screen, the readability question, F2 and F3, and leaving with Esc.
#include "tests/terminal/korvan_menu_support.h"

namespace terminal_test {
namespace {

using Place = std::pair<int, int>; // category, row

TEST(KorvanMenu, TheFrameAndTheFourColumns) {
    MenuRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(MatchesGolden(run.term.ScreenDump(), "korvan/menu_80x25.txt"));
    EXPECT_EQ(run.Bar(), (Place{1, 1}));
    EXPECT_EQ(run.AttrAt(1, 1), FrameAttr);
    EXPECT_EQ(run.AttrAt(4, 2), FrameAttr); // the category names in the frame's band
    EXPECT_EQ(run.EntryAttr(2, 1), PlainAttr);
    EXPECT_EQ(run.Entry(7, 1), "     Quality      ");
    EXPECT_FALSE(run.term.CursorVisible());
    run.Quit();
}

TEST(KorvanMenu, OnFiftyRowsTheRowsBelowTheMenuStayBlank) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.rows = 50}));
    EXPECT_TRUE(MatchesGolden(run.term.ScreenDump(), "korvan/menu_80x50.txt"));
    EXPECT_EQ(run.term.RowText(26), "");
    EXPECT_EQ(run.AttrAt(26, 1), 0x07);
    run.Quit();
}

// One: Aa, Ab and a closing subhead. Two: a subhead first, Ba, Bb, and a closing rule line.
constexpr std::string_view SubheadData = "Test printer\r\n"
                                         "One\r\n"
                                         "Aa=1\r\n"
                                         "Ab=2\r\n"
                                         "@Rule\r\n"
                                         "Two\r\n"
                                         "@Top\r\n"
                                         "Ba=3\r\n"
                                         "Bb=4\r\n"
                                         "@-\r\n";

TEST(KorvanMenu, TheBarPassesOverSubheadsAndStopsAtTheEnds) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.data = std::string(SubheadData), .sound = true}));
    EXPECT_EQ(run.Entry(3, 1), "       Rule       "); // even length: a space before first
    EXPECT_EQ(run.Entry(4, 2), std::string(18, '-'));
    const struct {
        const char* what;
        std::string key;
        Place bar;
        bool beep;
    } steps[] = {
        {"Down", K(Key::Down), {1, 2}, false},
        {"Down over the subheads at the column's end and the next one's top",
         K(Key::Down),
         {2, 2},
         false},
        {"Down", K(Key::Down), {2, 3}, false},
        {"Down onto the closing rule: it stays there", K(Key::Down), {2, 4}, true},
        {"End on it beeps", K(Key::End), {2, 4}, true},
        {"Up leaves it", K(Key::Up), {2, 3}, false},
        {"Home", K(Key::Home), {1, 1}, false},
        {"Up from the first entry wraps past the rule", K(Key::Up), {2, 3}, false},
        {"PgUp lands on the top subhead and goes on up", K(Key::PageUp), {1, 2}, false},
        {"Right", K(Key::Right), {2, 2}, false},
        {"Left", K(Key::Left), {1, 2}, false},
        {"Ctrl+Right to row 2", Key::WithMods(Key::Right, Mod::Ctrl), {2, 2}, false},
        {"Ctrl+Right in the last column beeps", Key::WithMods(Key::Right, Mod::Ctrl), {2, 2}, true},
        {"Ctrl+Left", Key::WithMods(Key::Left, Mod::Ctrl), {1, 2}, false},
        // PgDn goes to the column's last entry, a subhead, and so on to the next instruction.
        {"PgDn", K(Key::PageDown), {2, 2}, false},
        {"a key with no action beeps", Key::F(12), {2, 2}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const int bells = run.term.BellCount();
        ASSERT_TRUE(run.term.Press(step.key));
        EXPECT_EQ(run.Bar(), step.bar);
        EXPECT_EQ(run.term.BellCount() > bells, step.beep);
    }
    run.Quit();
}

TEST(KorvanMenu, EnterOnASubheadBeeps) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.data = "T\r\nOne\r\n@Head\r\nAa=1\r\n", .sound = true}));
    EXPECT_EQ(run.Bar(), (Place{1, 1})); // a fresh menu stands on row 1, subhead or not
    const int bells = run.term.BellCount();
    ASSERT_TRUE(run.term.Press(Key::Enter));
    EXPECT_GT(run.term.BellCount(), bells);
    EXPECT_EQ(run.Entry(1, 1), "       Head       ");
    ASSERT_TRUE(run.term.Press(Key::Down));
    EXPECT_EQ(run.Bar(), (Place{1, 2}));
    run.Quit();
}

TEST(KorvanMenu, EnterStepsOnOffSilentAndTheTextsShowIt) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.sound = true}));
    const struct {
        std::vector<std::string> keys;
        Place entry;
        std::string text;
        std::uint8_t attr; // off the bar
    } steps[] = {
        {{K(Key::Enter)}, {1, 1}, "Bold           On ", EmphasizedAttr},
        {{K(Key::Enter)}, {1, 1}, "Bold           Off", EmphasizedAttr},
        {{K(Key::Enter)}, {1, 1}, "Bold              ", PlainAttr},
        // Form feed has no off codes: On, then Silent. Chosen by typing its letters.
        {{"f", "o"}, {4, 4}, "Form feed      On ", EmphasizedAttr},
        {{"F", "O"}, {4, 4}, "Form feed         ", PlainAttr},
        // A single letter waits across other keys.
        {{"i", K(Key::Down), "t"}, {1, 2}, "Italic         On ", EmphasizedAttr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        ASSERT_TRUE(run.Keys(step.keys));
        EXPECT_EQ(run.Bar(), step.entry);
        EXPECT_EQ(run.Entry(step.entry.second, step.entry.first), step.text);
        EXPECT_EQ(run.EntryAttr(step.entry.second, step.entry.first), ReversedAttr);
        ASSERT_TRUE(run.Keys({K(Key::Home)}));
        if (step.entry != Place{1, 1}) {
            EXPECT_EQ(run.EntryAttr(step.entry.second, step.entry.first), step.attr);
        }
    }
    for (const std::string letters : {"--", "zz"}) {
        SCOPED_TRACE(letters);
        const int bells = run.term.BellCount();
        ASSERT_TRUE(run.Keys({letters.substr(0, 1), letters.substr(1)}));
        EXPECT_GT(run.term.BellCount(), bells);
        EXPECT_EQ(run.Bar(), (Place{1, 1}));
    }
    run.Quit();
}

TEST(KorvanMenu, ANumberIsAskedForInTheEntrysPlace) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.sound = true}));
    ASSERT_TRUE(run.Keys({"n", "a"})); // Nation: 27,82,#
    const int row = EntryRow(6);
    EXPECT_EQ(run.term.TextAt(row, 2, 14), "      Number: ");
    EXPECT_EQ(run.AttrAt(row, 2), EmphasizedAttr);
    EXPECT_EQ(run.AttrAt(row, 15), ReversedAttr);
    EXPECT_EQ(run.AttrAt(row, 17), ReversedAttr);
    EXPECT_TRUE(run.term.CursorVisible());
    EXPECT_EQ(run.term.CursorPosition(), (Position{row, 15}));

    // Anything but digits is asked for again, with a beep.
    int bells = run.term.BellCount();
    ASSERT_TRUE(run.Keys({"a", "b"}));
    EXPECT_EQ(run.term.TextAt(row, 15, 2), "ab");
    ASSERT_TRUE(run.Keys({K(Key::Enter)}));
    EXPECT_GT(run.term.BellCount(), bells);
    EXPECT_EQ(run.term.TextAt(row, 2, 16), "      Number:   ");
    bells = run.term.BellCount();
    ASSERT_TRUE(run.Keys({"3", "0", K(Key::Backspace)}));
    EXPECT_EQ(run.term.TextAt(row, 15, 3), "3  ");
    EXPECT_EQ(run.AttrAt(row, 16), ReversedAttr);     // the erased place keeps the field's colour
    ASSERT_TRUE(run.Keys({"0", "0"}));                // the third digit ends the entry
    EXPECT_EQ(run.Entry(6, 1), "Nation          44"); // 300 is kept as 300 mod 256
    EXPECT_FALSE(run.term.CursorVisible());
    EXPECT_EQ(run.term.BellCount(), bells);

    // Characters are padded with "0" to their size, never past 4.
    ASSERT_TRUE(run.Keys({"h", "e", "1", "2", K(Key::Enter)}));
    EXPECT_EQ(run.Entry(3, 4), "Header        0012");
    ASSERT_TRUE(run.Keys({K(Key::Enter)}));
    EXPECT_EQ(run.Entry(3, 4), "Header         Off");
    run.Quit();
}

// The codes typed for a TakesFromKbd entry, and what F10 then sends to the printer.
struct CodeCase {
    const char* what;
    std::string data, prompt, typed, sent;
};

TEST(KorvanMenu, CodesTypedForAnEntryInBothNotations) {
    const CodeCase cases[] = {
        {"numeric notation", "", "Dec string for Own codes: ", "27,64", "\x1B@"},
        {"character notation", "Laser $C\r\nCodes\r\nOwn codes=\\000\\000\\000\\000\r\n",
         "Chrs w Dec string for Own codes: ", "\\027E",
         "\x1B"
         "E"},
        {"hexadecimal numbers", "Laser $H\r\nCodes\r\nOwn codes=0,0,0,0\r\n",
         "Hex string for Own codes: ", "1B,45",
         "\x1B"
         "E"},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRun run;
        ASSERT_TRUE(run.Start({.data = c.data}));
        ASSERT_TRUE(run.Keys({"o", "w"}));
        EXPECT_EQ(run.term.TextAt(24, 3, static_cast<int>(c.prompt.size())), c.prompt);
        EXPECT_EQ(run.AttrAt(24, 3), FrameAttr);
        const int field = 3 + static_cast<int>(c.prompt.size());
        EXPECT_EQ(run.term.CursorPosition(), (Position{24, field}));
        EXPECT_EQ(run.term.TextAt(24, field, 3), "   "); // nothing proposed yet
        ASSERT_TRUE(run.term.Type(c.typed));
        ASSERT_TRUE(run.Keys({K(Key::Enter)}));
        EXPECT_EQ(run.term.RowText(24).rfind("│ Use ←↑↓→ to move;", 0), 0u); // the status line
        const auto [cat, row] = run.Bar();
        EXPECT_EQ(run.Entry(row, cat), "Own codes      On ");
        // Silent again, then On: the codes typed are offered, and Enter keeps them.
        ASSERT_TRUE(run.Keys({K(Key::Enter), K(Key::Enter)}));
        EXPECT_EQ(run.term.TextAt(24, field, static_cast<int>(c.typed.size())), c.typed);
        ASSERT_TRUE(run.Keys({K(Key::Enter), Key::F(10)}));
        EXPECT_EQ(run.dir.ReadFile("lpt1.out"), c.sent);
        run.Quit();
    }
}

// The guide's example of what F10 sends: the 8-character header goes out whole, padded with "0"
// to its size, though the menu shows only 4 characters of it.
TEST(KorvanMenu, F10SendsTheGuidesExampleBytes) {
    MenuRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Keys({"b", "o"}));                         // Bold On
    ASSERT_TRUE(run.Keys({"i", "t", K(Key::Enter)}));          // Italic Off
    ASSERT_TRUE(run.Keys({"l", "e", "1", "0", K(Key::Enter)})); // Left margin 10
    ASSERT_TRUE(run.Keys({"h", "e", "1", "2", K(Key::Enter)})); // Header 12
    EXPECT_EQ(run.Entry(3, 4), "Header        0012");
    ASSERT_TRUE(run.Keys({"o", "w"}));
    ASSERT_TRUE(run.term.Type("27,64,13"));
    ASSERT_TRUE(run.Keys({K(Key::Enter), Key::F(10)}));
    EXPECT_TRUE(run.term.FindText("Instructions sent to printer."));
    EXPECT_EQ(run.dir.ReadFile("lpt1.out"), "\x1B" "E\x1B" "5\x1Bl\n\x1B" "E00000012\x1B" "F\r\n\x1B@\r");
    run.Quit();
}

TEST(KorvanMenu, EscWhileTypingCodesGivesNone) {
    MenuRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Keys({"o", "w"}));
    ASSERT_TRUE(run.term.Type("27"));
    ASSERT_TRUE(run.Keys({K(Key::Esc), Key::F(10)}));
    EXPECT_EQ(run.dir.ReadFile("lpt1.out"), "");
    EXPECT_TRUE(run.term.FindText("Instructions sent to printer."));
    run.Quit();
}

TEST(KorvanMenu, AByteAboveTwoFiftyFiveTypedEndsKorvanWithTheListing) {
    MenuRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Keys({"o", "w"}));
    ASSERT_TRUE(run.term.Type("300"));
    ASSERT_TRUE(run.term.Press(Key::Enter));
    ASSERT_TRUE(run.term.WaitForText("Error: Oversize number (300) for Own codes"));
    ASSERT_TRUE(run.term.WaitForText("What data we got is filed in KORVAN.LST"));
    ASSERT_TRUE(run.term.Press("x"));
    run.term.WaitExit();
    EXPECT_TRUE(run.term.TerminalRestored());
    EXPECT_NE(run.dir.ReadFile("korvan.lst").find("Own codes"), std::string::npos);
}

TEST(KorvanMenu, DelClearsTheMenu) {
    MenuRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Keys({K(Key::Enter), "p", "i", "n", "a", "5", K(Key::Enter)}));
    EXPECT_EQ(run.Entry(6, 1), "Nation           5");
    ASSERT_TRUE(run.Keys({K(Key::Delete)}));
    EXPECT_EQ(run.Entry(1, 1), "Bold              ");
    EXPECT_EQ(run.Entry(1, 2), "Pica 10 cpi       ");
    EXPECT_EQ(run.EntryAttr(1, 2), PlainAttr);
    EXPECT_EQ(run.Entry(6, 1), "Nation            ");
    ASSERT_TRUE(run.Keys({Key::F(10)}));
    EXPECT_EQ(run.dir.ReadFile("lpt1.out"), "");
    run.Quit();
}

TEST(KorvanMenu, HelpAndBackShowsNamesOnlyButKeepsTheStates) {
    MenuRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Keys({K(Key::Enter), "c", "o"}));
    ASSERT_TRUE(run.Keys({Key::F(1)}));
    ASSERT_TRUE(run.term.WaitForText("Any key returns you to main menu."));
    EXPECT_TRUE(MatchesGolden(run.term.ScreenDump(), "korvan/help_80x25.txt"));
    ASSERT_TRUE(run.Keys({"x"}));
    EXPECT_EQ(run.Entry(1, 1), "Bold              ");
    EXPECT_EQ(run.EntryAttr(1, 1), PlainAttr);
    EXPECT_EQ(run.Bar(), (Place{2, 4})); // the bar stays where it was, drawn by itself
    EXPECT_EQ(run.Entry(4, 2), "Condensed      On ");
    ASSERT_TRUE(run.Keys({Key::F(10)}));
    EXPECT_EQ(run.dir.ReadFile("lpt1.out"), "\x1B\x45\x0F");
    run.Quit();
}

TEST(KorvanMenu, TheReadabilityQuestionOnAColourAdapterWithoutEgaServices) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.env = {{"PLATEN_ADAPTER", "cga"}},
                           .shownText = "If you can't read the menu above, press the spacebar"}));
    const std::optional<Position> at =
        run.term.FindText("If you can't read the menu above, press the spacebar");
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, (Position{24, 41 - 52 / 2}));
    // 0x87, written through the console routine that this adapter needs, which takes the
    // colours without the blink bit.
    EXPECT_EQ(run.AttrAt(24, at->column), 0x07);
    ASSERT_TRUE(run.Keys({"x"}));
    EXPECT_TRUE(run.term.FindText("Del clears menu"));
    EXPECT_EQ(run.Bar(), (Place{1, 1}));
    run.Quit();

    // The space bar: the reconfiguration, on the monochrome set.
    MenuRun mono;
    ASSERT_TRUE(mono.Start({.env = {{"PLATEN_ADAPTER", "cga"}}, .shownText = "spacebar"}));
    ASSERT_TRUE(mono.term.Type(" "));
    ASSERT_TRUE(mono.term.WaitForText("Reconfiguration Menu"));
    mono.term.Kill();
}

TEST(KorvanMenu, F3OpensTheReconfigurationAndAFreshMenuFollows) {
    MenuRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Keys({K(Key::Enter), Key::F(3)}));
    ASSERT_TRUE(run.term.WaitForText("Reconfiguration Menu"));
    ASSERT_TRUE(run.term.Press(Key::Esc));
    ASSERT_TRUE(run.term.WaitForText("Del clears menu"));
    ASSERT_TRUE(run.term.WaitQuiet());
    EXPECT_EQ(run.Bar(), (Place{1, 1}));
    EXPECT_EQ(run.Entry(1, 1), "Bold              "); // every run starts with all Silent
    run.Quit();
}

TEST(KorvanMenu, F2StepsThroughTheDosDoorAndBack) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.env = {{"COMSPEC", "/bin/sh"}}}));
    ASSERT_TRUE(run.Keys({K(Key::Enter), Key::F(2)}));
    ASSERT_TRUE(run.term.WaitForText("To return to Korvan, type EXIT and press <Enter>"));
    ASSERT_TRUE(run.term.Type("exit\r"));
    ASSERT_TRUE(run.term.WaitForText("Del clears menu"));
    ASSERT_TRUE(run.term.WaitQuiet());
    EXPECT_EQ(run.Entry(1, 1), "Bold           On "); // the menu comes back as it was
    EXPECT_EQ(run.Bar(), (Place{1, 1}));
    run.Quit();
}

TEST(KorvanMenu, EscLeavesTheScreenForTheShellPrompt) {
    {
        MenuRun run;
        ASSERT_TRUE(run.Start());
        run.Quit();
        // The bottom rows move up a line for DOS, which would take the closing line with them:
        // it stays on row 24, and the prompt comes on row 25.
        const std::optional<Position> closing = run.term.FindText("That's it.");
        ASSERT_TRUE(closing);
        EXPECT_EQ(*closing, (Position{24, 36}));
        EXPECT_EQ(run.AttrAt(24, 36), FrameAttr);
        EXPECT_EQ(run.term.RowText(25), "");
        EXPECT_EQ(run.term.CursorPosition(), (Position{25, 1}));
        EXPECT_TRUE(run.term.CursorVisible());
    }
    {
        MenuRun run;
        ASSERT_TRUE(run.Start({.rows = 50}));
        run.Quit();
        const std::optional<Position> closing = run.term.FindText("That's it.");
        ASSERT_TRUE(closing);
        EXPECT_EQ(*closing, (Position{24, 36}));
        EXPECT_EQ(run.AttrAt(24, 36), FrameAttr);
        EXPECT_EQ(run.term.TextAt(25, 3, 13), " Korvan 2.96 ");
        EXPECT_EQ(run.term.CursorPosition(), (Position{26, 1}));
    }
}

} // namespace
} // namespace terminal_test
