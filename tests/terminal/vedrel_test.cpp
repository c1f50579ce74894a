// Vedrel on a real terminal: the status box and where it goes, the file questions with their
// checks, the header dialog, the user-string question with " Quit now? ", the start
// confirmation, a list line that names no file, and Esc while pages are made.
#include <filesystem>
#include <string>

#include "tests/terminal/harness.h"
#include "tests/terminal/korvan_recording.h"
#include "tests/terminal/korvan_menu_support.h"

namespace terminal_test {
namespace {

constexpr std::string_view ShortText = "Hello\r\nWorld\r\n";

// The closing message stands at the right end of box row 5, its last character in column 77.
testing::AssertionResult ClosingMessage(const TestTerminal& term, int boxTop,
                                        std::string_view message) {
    const int row = boxTop + 4;
    const int column = 78 - static_cast<int>(message.size());
    const std::string shown = term.TextAt(row, column, static_cast<int>(message.size()));
    if (shown == message && term.TextAt(row, 78, 1) == " ") return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "row " << row << " shows \"" << term.RowText(row) << "\"\n"
           << term.ScreenDump();
}

// The run ends with exit code `code` and `message` as its closing message.
testing::AssertionResult EndsWith(TestTerminal& term, int code, std::string_view message,
                                  int boxTop = 1) {
    const ExitStatus status = term.WaitExit();
    if (status != ExitStatus::Code(code))
        return testing::AssertionFailure()
               << "ended with " << status.ToString() << ", not exit code " << code << "\n"
               << term.ScreenDump();
    return ClosingMessage(term, boxTop, message);
}

struct VedrelRun {
    ScratchDirectory dir;
    TestTerminal term;
    testing::AssertionResult Start(std::vector<std::string> args = {},
                                   std::vector<std::pair<std::string, std::string>> env = {}) {
        return term.Start({.program = ProgramPath("vedrel"),
                           .args = std::move(args),
                           .env = std::move(env),
                           .directory = dir.Path()});
    }
};

TEST(Vedrel, BatchModeDrawsTheBoxToo) {
    // On a taller screen, with the cursor on its last row: the box scrolls into place there.
    VedrelRun run;
    run.dir.WriteFile("CH1.TXT", ShortText);
    const std::string script =
        "i=0; while [ $i -lt 60 ]; do echo line $i; i=$((i+1)); done; exec '" +
        ProgramPath("vedrel") + "' ch1.txt out.txt DEFAULT BATCHMODE";
    TestTerminal& term = run.term;
    ASSERT_TRUE(term.Start(
        {.program = "/bin/sh", .args = {"-c", script}, .directory = run.dir.Path(), .rows = 43}));
    EXPECT_TRUE(EndsWith(term, 0, "Done.", 37));
    EXPECT_EQ(term.FindText("Vedrel 3.22"), (Position{37, 4}));
    EXPECT_EQ(term.RowText(36), "line 58");
    EXPECT_EQ(term.FindText("Paginating:  CH1.TXT"), (Position{38, 2}));
    EXPECT_EQ(term.FindText("Into:        OUT.TXT"), (Position{39, 2}));
    EXPECT_EQ(term.FindText("Header:      Default"), (Position{40, 2}));
    EXPECT_TRUE(term.FindText("Pages:     1"));
    EXPECT_TRUE(term.TerminalRestored());
}

TEST(Vedrel, FileQuestionsCheckNamesAndTheRunEndsWithDone) {
    VedrelRun run;
    run.dir.WriteFile("CH1.TXT", ShortText);
    ASSERT_TRUE(run.Start());
    TestTerminal& term = run.term;
    ASSERT_TRUE(term.WaitForText("File to paginate:"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(term.FindText("Vedrel 3.22"), (Position{1, 4}));
    EXPECT_EQ(term.FindText("File to paginate:"), (Position{2, 2}));
    EXPECT_EQ(term.FindText("<Esc> gets you out"), (Position{5, 60}));
    EXPECT_EQ(term.CursorPosition(), (Position{2, 20}));

    // A name that is nowhere: the alarm, "Can't find" and the name, and the question again.
    ASSERT_TRUE(term.Press("nosuch.txt\r"));
    ASSERT_TRUE(term.WaitForText("Can't find        NOSUCH.TXT"));
    EXPECT_EQ(term.FindText("Can't find"), (Position{2, 2}));
    ASSERT_TRUE(term.Press("ch1.txt\r"));

    // The output question proposes the next numbered name.
    ASSERT_TRUE(term.WaitForText("Where to put it:  CH1.001"));
    EXPECT_EQ(term.FindText("Paginating:  CH1.TXT"), (Position{2, 2}));
    // An output that cannot be made, then the input itself: both refused, nothing emptied.
    ASSERT_TRUE(term.Press("nodir/x.out\r"));
    ASSERT_TRUE(term.WaitForText("Can't write to    NODIR/X.OUT"));
    ASSERT_TRUE(term.Press("ch1.txt\r"));
    ASSERT_TRUE(term.WaitForText("Can't write to    CH1.TXT"));
    EXPECT_EQ(run.dir.ReadFile("CH1.TXT"), ShortText);
    ASSERT_TRUE(term.Press("ch1.001\r"));

    // No header file anywhere: the dialog proposes none; Ctrl+Enter takes the default footer.
    ASSERT_TRUE(term.WaitForText("<Ctrl-CR> for default"));
    EXPECT_TRUE(term.FindText("Can't find any header NO HEADER"));
    EXPECT_TRUE(term.FindText("<CR> for NO header"));
    // VEDREL.HDR was not in the current directory, so the start is confirmed.
    ASSERT_TRUE(term.Press(Key::CtrlEnter));
    ASSERT_TRUE(term.WaitForText("Press <CR> to do it, <Esc> to quit."));
    EXPECT_TRUE(term.FindText("Header:      Default"));
    ASSERT_TRUE(term.Type(Key::Enter));
    EXPECT_TRUE(EndsWith(term, 0, "Done."));
    EXPECT_TRUE(term.FindText("Header:      Default"));
    EXPECT_TRUE(term.FindText("Files:     1"));
    EXPECT_TRUE(term.FindText("Pages:     1"));
    EXPECT_TRUE(term.TerminalRestored());
    const std::string out = run.dir.ReadFile("ch1.001");
    EXPECT_NE(out.find("\r\nHello\r\nWorld\r\n"), std::string::npos);
    EXPECT_NE(out.find("-- 1 --\r\n\f"), std::string::npos);
}

TEST(Vedrel, TheBoxStandsBelowTheShellsLinesAndEscDeclines) {
    VedrelRun run;
    const std::string script =
        "i=0; while [ $i -lt 30 ]; do echo line $i; i=$((i+1)); done; exec '" +
        ProgramPath("vedrel") + "'";
    TestTerminal& term = run.term;
    ASSERT_TRUE(
        term.Start({.program = "/bin/sh", .args = {"-c", script}, .directory = run.dir.Path()}));
    ASSERT_TRUE(term.WaitForText("File to paginate:"));
    ASSERT_TRUE(term.WaitQuiet());
    // The cursor stood on the last row: the box takes rows 19 to 24 and the shell's lines
    // scrolled up above it.
    const std::optional<Position> title = term.FindText("Vedrel 3.22");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->row, 19);
    EXPECT_EQ(term.RowText(18), "line 28");
    ASSERT_TRUE(term.Type(Key::Esc));
    EXPECT_TRUE(EndsWith(term, 1, "Nothing venture, nothing win.", 19));
    EXPECT_TRUE(term.TerminalRestored());
}

TEST(Vedrel, HeaderDialogAcceptsTheFoundFileOrTakesATypedName) {
    for (const bool typeName : {false, true}) {
        SCOPED_TRACE(typeName ? "typed name" : "accepted");
        VedrelRun run;
        run.dir.WriteFile("CH1.TXT", ShortText);
        run.dir.WriteFile("VEDREL.HDR", "{.H1L:From vedrel.hdr}\r\n");
        run.dir.WriteFile("MINE.HDR", "{.H1L:From mine.hdr}\r\n");
        ASSERT_TRUE(run.Start({"ch1.txt", "out.txt"}));
        TestTerminal& term = run.term;
        ASSERT_TRUE(term.WaitForText("<CR> accepts this"));
        ASSERT_TRUE(term.WaitQuiet());
        // The whole box, its colours and the field, once.
        if (!typeName) {
            EXPECT_TRUE(MatchesGolden(term.ScreenDump(), "vedrel/header_dialog.txt"));
        }
        EXPECT_EQ(term.FindText("Found header in"), (Position{4, 2}));
        EXPECT_EQ(term.FindText("VEDREL.HDR"), (Position{4, 24}));
        if (typeName) {
            // A name that is nowhere proposes no header next; then a name without its dot.
            ASSERT_TRUE(term.Press("gone\r"));
            ASSERT_TRUE(term.WaitForText("Can't find header fileNO HEADER"));
            ASSERT_TRUE(term.Press("mine\r"));
        } else {
            ASSERT_TRUE(term.Press("\r"));
        }
        EXPECT_TRUE(EndsWith(term, 0, "Done."));
        const std::string out = run.dir.ReadFile("out.txt");
        EXPECT_NE(out.find(typeName ? "From mine.hdr" : "From vedrel.hdr"), std::string::npos)
            << out;
        EXPECT_TRUE(term.FindText(typeName ? "Header:      MINE.HDR" : "Header:      VEDREL.HDR"));
    }
}

TEST(Vedrel, HeaderDialogNoneClearedOrEsc) {
    // NONE typed, the field cleared (a blank alone), Esc.
    for (const std::string_view answer :
         {std::string_view("none\r"), std::string_view(" \r"), Key::Esc}) {
        const bool none = answer != Key::Esc;
        SCOPED_TRACE(answer);
        VedrelRun run;
        run.dir.WriteFile("CH1.TXT", ShortText);
        run.dir.WriteFile("VEDREL.HDR", "{.H1L:From vedrel.hdr}\r\n");
        ASSERT_TRUE(run.Start({"ch1.txt", "out.txt"}));
        TestTerminal& term = run.term;
        ASSERT_TRUE(term.WaitForText("<CR> accepts this"));
        ASSERT_TRUE(term.WaitQuiet());
        ASSERT_TRUE(term.Type(answer));
        EXPECT_TRUE(EndsWith(term, none ? 0 : 1, none ? "Done." : "Nothing venture, nothing win."));
        if (none) {
            EXPECT_TRUE(term.FindText("Header:      None"));
            EXPECT_EQ(run.dir.ReadFile("out.txt"), "\r\n\r\nHello\r\nWorld\r\n\f");
        }
    }
}

TEST(Vedrel, UserStringQuestionWithQuitNow) {
    VedrelRun run;
    run.dir.WriteFile("CH1.TXT", ShortText);
    run.dir.WriteFile("US.HDR", "{.H1L:By .Us[Who wrote this text?]\"Nobody\"}\r\n");
    ASSERT_TRUE(run.Start({"ch1.txt", "out.txt", "us"}));
    TestTerminal& term = run.term;
    ASSERT_TRUE(term.WaitForText("Enter Hdr string: Nobody"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(term.FindText("Enter Hdr string: "), (Position{4, 2}));
    // The prompt is centred on row 5.
    const std::string prompt = "Who wrote this text?";
    EXPECT_EQ(term.FindText(prompt), (Position{5, 41 - static_cast<int>(prompt.size()) / 2}));
    EXPECT_EQ(term.CursorPosition(), (Position{4, 20}));

    // Esc asks " Quit now? " at the start of the field; N goes back to the question.
    ASSERT_TRUE(term.Press(Key::Esc, Milliseconds(300)));
    ASSERT_TRUE(term.WaitForText(" Quit now? "));
    EXPECT_EQ(term.FindText(" Quit now? "), (Position{4, 20}));
    ASSERT_TRUE(term.Press("x"));
    ASSERT_TRUE(term.Press("n"));
    ASSERT_TRUE(term.WaitForText("Enter Hdr string: Nobody"));
    ASSERT_TRUE(term.Press("Anne\r"));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    const std::string out = run.dir.ReadFile("out.txt");
    EXPECT_NE(out.find("\r\nBy Anne\r\n"), std::string::npos) << out;
}

TEST(Vedrel, QuitNowYesDeclines) {
    VedrelRun run;
    run.dir.WriteFile("CH1.TXT", ShortText);
    run.dir.WriteFile("U.HDR", "{.U[Type a header line]}\r\n");
    ASSERT_TRUE(run.Start({"ch1.txt", "out.txt", "u"}));
    TestTerminal& term = run.term;
    ASSERT_TRUE(term.WaitForText("Enter string: "));
    ASSERT_TRUE(term.WaitForText("Type a header line"));
    ASSERT_TRUE(term.Press(Key::Esc, Milliseconds(300)));
    ASSERT_TRUE(term.WaitForText(" Quit now? "));
    ASSERT_TRUE(term.Type("Y"));
    EXPECT_TRUE(EndsWith(term, 1, "Nothing venture, nothing win."));
}

TEST(Vedrel, StartConfirmationForAHeaderFoundAlongThePath) {
    for (const std::string_view key : {Key::Enter, Key::Esc}) {
        SCOPED_TRACE(key == Key::Enter ? "Enter" : "Esc");
        VedrelRun run;
        run.dir.WriteFile("CH1.TXT", ShortText);
        run.dir.WriteFile("lib/FAR.HDR", "{.H1L:Far away}\r\n");
        const std::string path = run.dir.Path() + "/lib:/usr/bin:/bin";
        ASSERT_TRUE(run.Start({"ch1.txt", "out.txt", "far"}, {{"PATH", path}}));
        TestTerminal& term = run.term;
        ASSERT_TRUE(term.WaitForText("Press <CR> to do it, <Esc> to quit."));
        ASSERT_TRUE(term.WaitQuiet());
        EXPECT_EQ(term.FindText("Press <CR>"), (Position{5, 23}));
        EXPECT_TRUE(term.FindText("Header:      "));
        EXPECT_TRUE(term.FindText("FAR.HDR"));
        ASSERT_TRUE(term.Press("q"));
        ASSERT_TRUE(term.Type(key));
        const bool go = key == Key::Enter;
        EXPECT_TRUE(EndsWith(term, go ? 0 : 1, go ? "Done." : "Nothing venture, nothing win."));
        EXPECT_EQ(run.dir.ReadFile("out.txt").find("Far away") != std::string::npos, go);
    }
}

TEST(Vedrel, AListOrAWildcardTypedAtThePrompt) {
    for (const std::string_view typed : {"$book.lst\r", "ch?.txt\r"}) {
        const bool list = typed[0] == '$';
        SCOPED_TRACE(typed);
        VedrelRun run;
        run.dir.WriteFile("CH1.TXT", "One\r\n");
        run.dir.WriteFile("CH2.TXT", "Two\r\n");
        run.dir.WriteFile("BOOK.LST", "ch1.txt First\r\nch2.txt Second\r\n");
        ASSERT_TRUE(run.Start({}));
        TestTerminal& term = run.term;
        ASSERT_TRUE(term.WaitForText("File to paginate:"));
        ASSERT_TRUE(term.WaitQuiet());
        ASSERT_TRUE(term.Type(typed));
        // The proposed output comes from the list's name, or from the pattern.
        ASSERT_TRUE(
            term.WaitForText(list ? "Where to put it:  BOOK.001" : "Where to put it:  CH?.001"));
        ASSERT_TRUE(term.Press("book.out\r"));
        ASSERT_TRUE(term.WaitForText("<Ctrl-CR> for default"));
        ASSERT_TRUE(term.Press("none\r"));
        // No VEDREL.HDR in the folder: the start is confirmed, with the list named.
        ASSERT_TRUE(term.WaitForText("Press <CR> to do it, <Esc> to quit."));
        if (list) {
            EXPECT_TRUE(term.FindText("Paginate files from BOOK.LST Header:      None"));
        }
        ASSERT_TRUE(term.Type(Key::Enter));
        EXPECT_TRUE(EndsWith(term, 0, "Done."));
        EXPECT_TRUE(term.FindText("Files:     2"));
        const std::string out = run.dir.ReadFile("book.out");
        EXPECT_NE(out.find("One\r\n\f"), std::string::npos);
        EXPECT_NE(out.find("Two\r\n\f"), std::string::npos);
        EXPECT_EQ(out.find("Contents") != std::string::npos, list);
    }
}

TEST(Vedrel, AListFoundAlongThePathIsConfirmedBeforeTheStart) {
    VedrelRun run;
    const std::string path = run.dir.Path() + "/lib:/usr/bin:/bin";
    // A list found only along the PATH, whose lines add no file: the start is confirmed.
    run.dir.WriteFile("lib/EMPTY.LST", "");
    ASSERT_TRUE(run.Start({"$empty.lst", "out.txt", "DEFAULT"}, {{"PATH", path}}));
    TestTerminal& term = run.term;
    ASSERT_TRUE(term.WaitForText("Press <CR> to do it, <Esc> to quit."));
    ASSERT_TRUE(term.WaitQuiet());
    // The list with the folder it was found in, cut to the width inside the frame.
    const std::string shown =
        ("Paginate files from " + run.dir.Path() + "/lib\\EMPTY.LST Header:      Default")
            .substr(0, 78);
    EXPECT_EQ(term.FindText(shown), (Position{4, 2})) << term.ScreenDump();
    EXPECT_EQ(term.TextAt(4, 1, 1), "│");
    ASSERT_TRUE(term.Type(Key::Esc));
    EXPECT_TRUE(EndsWith(term, 1, "Nothing venture, nothing win."));
}

TEST(Vedrel, ListLineNamingNoFileAsksToGoOn) {
    for (const std::string_view key : {Key::Enter, Key::Esc}) {
        SCOPED_TRACE(key == Key::Enter ? "Enter" : "Esc");
        VedrelRun run;
        run.dir.WriteFile("CH1.TXT", ShortText);
        run.dir.WriteFile("BOOK.LST", "gone.txt\r\nch1.txt\r\n");
        ASSERT_TRUE(run.Start({"$book.lst", "out.txt", "NONE"}));
        TestTerminal& term = run.term;
        ASSERT_TRUE(term.WaitForText("<Enter> to continue.  <Esc> to quit"));
        ASSERT_TRUE(term.WaitQuiet());
        const std::string missing = "Can't find gone.txt";
        EXPECT_EQ(term.FindText(missing), (Position{3, 41 - static_cast<int>(missing.size()) / 2}));
        EXPECT_TRUE(term.FindText("Getting files from BOOK.LST"));
        ASSERT_TRUE(term.Type(key));
        const bool go = key == Key::Enter;
        EXPECT_TRUE(EndsWith(term, go ? 0 : 1, go ? "Done." : "OK, quitting here."));
        if (go) {
            EXPECT_NE(run.dir.ReadFile("out.txt").find("Hello"), std::string::npos);
        }
    }
}

TEST(Vedrel, EscOrCtrlCWhilePagesAreMadeStopsWithWhatWasWritten) {
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "A line of a long text to be paginated.\r\n";
    for (const std::string& key : {std::string(Key::Esc), Key::Ctrl('c')}) {
        SCOPED_TRACE(key == Key::Esc ? "Esc" : "Ctrl-C");
        VedrelRun run;
        run.dir.WriteFile("BIG.TXT", big);
        run.dir.WriteFile("US.HDR", "{.H1L:.Us}\r\n");
        ASSERT_TRUE(run.Start({"big.txt", "out.txt", "us"}));
        TestTerminal& term = run.term;
        ASSERT_TRUE(term.WaitForText("Enter Hdr string: "));
        ASSERT_TRUE(term.WaitQuiet());
        // The stop key typed ahead of the pages: the engine finds it at its first look.
        ASSERT_TRUE(term.Type("Anne\r" + key));
        EXPECT_TRUE(EndsWith(term, 0, "You said stop."));
        EXPECT_TRUE(term.TerminalRestored());
        const std::string out = run.dir.ReadFile("out.txt");
        EXPECT_NE(out.find("\r\nAnne\r\n"), std::string::npos);
        EXPECT_LT(out.size(), big.size() / 2);
    }
}

// Korvan's colour recording finds VEDREL.EXE beside it (the extensionless vedrel) and rewrites
// its colours; that vedrel then draws its status box in them.
TEST(Vedrel, KorvanRecordingRecoloursVedrel) {
    ScratchDirectory dir;
    dir.WriteFile("KORVAN.DAT", SampleData("korvan.dat"));
    dir.WriteFile("CH1.TXT", ShortText);
    const std::string korvan = dir.Path() + "/korvan", vedrel = dir.Path() + "/vedrel";
    std::filesystem::copy_file(ProgramPath("korvan"), korvan);
    std::filesystem::copy_file(ProgramPath("vedrel"), vedrel);
    RecordFrameStepWithKorvan(korvan, dir.Path(), "VEDREL.EXE successfully rewritten.");
    if (HasFatalFailure()) return;
    TestTerminal term;
    ASSERT_TRUE(term.Start({.program = vedrel, .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("File to paginate:"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(PcAttribute(term.CellAt(1, 1)), std::optional<std::uint8_t>(0x61)); // the frame
    EXPECT_EQ(PcAttribute(term.CellAt(2, 2)), std::optional<std::uint8_t>(PlainAttr));
    ASSERT_TRUE(term.Type(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(1));
}

} // namespace
} // namespace terminal_test
