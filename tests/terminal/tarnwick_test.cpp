// Tarnwick on a real terminal: the band and every dialog (file name asked again, page length,
// margins with "Impossible margins!", reversal with its warning, the header width), Ctrl+Enter in
// both of its forms, Esc at the first question, Ctrl-C and Esc while splitting (whole pages kept,
// exit 0, terminal restored), SIGTERM while splitting (every finished page in its file), and
// Korvan's colour recording reaching a copy of tarnwick, which then draws its band in the
// recorded colours.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "tests/terminal/harness.h"
#include "tests/terminal/korvan_recording.h"
#include "tests/terminal/keys.h"
#include "tests/terminal/korvan_menu_support.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t BlinkingPlain = 0x82; // the warning colour while blinking is on

std::uint8_t AttrAt(const TestTerminal& term, int row, int col) {
    return PcAttribute(term.CellAt(row, col)).value_or(0xFF);
}

// A short paged document: a header on every page, the even one to be reversed.
std::string Document() {
    return "Left head          Right 1\r\nodd text\r\n\f"
           "Left head          Right 2\r\neven text\r\n";
}

// Enough text that a split lasts long enough for a key to reach it.
std::string LargeDocument() {
    std::string line = std::string(70, 'x') + "\r\n";
    std::string text;
    text.reserve(40u << 20);
    for (int i = 0; text.size() < (40u << 20); ++i)
        text += (i % 60 == 59) ? line + "\f" : line;
    return text;
}

testing::AssertionResult StartTarnwick(TestTerminal& term, const std::string& directory,
                                       std::vector<std::string> args = {},
                                       const std::string& program = ProgramPath("tarnwick")) {
    if (auto started =
            term.Start({.program = program, .args = std::move(args), .directory = directory});
        !started)
        return started;
    return term.WaitForText("Tarnwick 2.23");
}

// What stands on a band row from column 2 to 79, blanks at the ends dropped.
std::string Trimmed(const TestTerminal& term, int row) {
    std::string text = term.TextAt(row, 2, 78);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Tarnwick, EveryDialogOnTheBandThenTheSplit) {
    ScratchDirectory dir;
    dir.WriteFile("DOC.TXT", Document());
    TestTerminal term;
    ASSERT_TRUE(StartTarnwick(term, dir.Path()));
    ASSERT_TRUE(term.WaitForText("Split what file:"));
    ASSERT_TRUE(term.WaitQuiet());
    // The band: five rows from the top (the cursor started there), the title in the frame.
    EXPECT_EQ(term.TextAt(1, 3, 15), " Tarnwick 2.23 ");
    EXPECT_EQ(AttrAt(term, 1, 1), FrameAttr);
    EXPECT_EQ(AttrAt(term, 5, 80), FrameAttr);
    EXPECT_EQ(term.TextAt(4, 59, 19), "<Esc> gets you out.");
    EXPECT_EQ(term.TextAt(2, 3, 17), "Split what file: ");
    EXPECT_EQ(AttrAt(term, 2, 3), PlainAttr);
    EXPECT_EQ(AttrAt(term, 2, 20), ReversedAttr);
    EXPECT_EQ(term.TextAt(2, 77, 3), "Ins");

    // A name that is not there is reported and asked again.
    ASSERT_TRUE(term.Type("nothere.txt"));
    ASSERT_TRUE(term.Press(Key::Enter));
    ASSERT_TRUE(term.WaitForText("Can't find NOTHERE.TXT"));
    const auto missing = term.FindText("Can't find NOTHERE.TXT");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->row, 3);
    EXPECT_EQ(AttrAt(term, 3, missing->column), BlinkingPlain);
    ASSERT_TRUE(term.Type("doc.txt"));
    ASSERT_TRUE(term.Press(Key::Enter));

    ASSERT_TRUE(term.WaitForText("Lines per page (default is 66): "));
    EXPECT_EQ(term.TextAt(2, 3, 32), "Lines per page (default is 66): ");
    EXPECT_EQ(term.TextAt(3, 3, 47), "(If FF's found in 1st page, we'll ignore this.)");
    ASSERT_TRUE(term.Type("60"));
    ASSERT_TRUE(term.Press(Key::Enter));

    // Margins: 10, 60 and a paper of 50 columns are impossible.
    ASSERT_TRUE(term.WaitForText("LEFT MARGIN wanted (in columns)"));
    ASSERT_TRUE(term.WaitQuiet());
    // The field being edited stands left-aligned in its place.
    EXPECT_EQ(term.TextAt(3, 10, 59),
              "   Left Margin: 0       Text Width:  80    Paper Width:  80");
    EXPECT_EQ(Trimmed(term, 4),
              "<Enter> to accept a number   <Ctrl-Enter> to accept all    <Esc> to Quit");
    for (const char* value : {"10", "60", "50"}) {
        ASSERT_TRUE(term.Type(value));
        ASSERT_TRUE(term.Press(Key::Enter));
    }
    EXPECT_EQ(term.TextAt(3, 10, 59),
              "   Left Margin: 10      Text Width:  60    Paper Width:  50");
    ASSERT_TRUE(term.Press(Key::CtrlEnter));
    ASSERT_TRUE(term.WaitForText("Impossible margins!"));
    EXPECT_EQ(Trimmed(term, 2), "Impossible margins!  Paper isn't wide enough.");
    EXPECT_EQ(Trimmed(term, 4), "Press any key to continue.");
    EXPECT_EQ(AttrAt(term, 4, 41), BlinkingPlain);
    ASSERT_TRUE(term.Press(" "));
    ASSERT_TRUE(term.WaitForText("LEFT MARGIN wanted (in columns)"));
    ASSERT_TRUE(term.Press(Key::Enter)); // m stays 10
    ASSERT_TRUE(term.WaitForText("Width of TEXT (in columns)"));
    ASSERT_TRUE(term.Press(Key::Enter)); // w stays 60
    ASSERT_TRUE(term.WaitForText("Maximum number of columns per line in this font"));
    ASSERT_TRUE(term.Type("85"));
    ASSERT_TRUE(term.Press(Key::Enter));
    ASSERT_TRUE(term.Press(Key::Ctrl('j'))); // Ctrl+Enter as a plain terminal sends it

    // Reversal: 7 header lines are refused, then 1 header and 1 footer line.
    ASSERT_TRUE(term.WaitForText("Nr of HEADER lines to reverse (blank lines don't count)"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(term.TextAt(3, 3, 75),
              "Reverse 0 HEADER lines.  Reverse 0 FOOTER lines.  Divider Width: 4 columns ");
    EXPECT_EQ(Trimmed(term, 4),
              "<Enter> to accept a number   <Ctrl-Enter> to accept all    <Esc> to Back Out");
    ASSERT_TRUE(term.Type("7"));
    ASSERT_TRUE(term.WaitForText("Can't reverse more than 5 lines."));
    // Shown in the warning colour during the alarm, then in plain text.
    ASSERT_TRUE(term.WaitUntil([&] { return AttrAt(term, 2, 41) == PlainAttr; },
                               "the warning again in plain text"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(AttrAt(term, 3, 11), ReversedAttr); // the field, edited again
    ASSERT_TRUE(term.Type("1"));
    ASSERT_TRUE(term.WaitForText("Nr of FOOTER lines to reverse"));
    ASSERT_TRUE(term.Type("1"));
    ASSERT_TRUE(term.WaitForText("Number of blanks to count as separating segments"));
    ASSERT_TRUE(term.Press(Key::CtrlEnter));

    ASSERT_TRUE(term.WaitForText("To reverse headers, we need their exact width."));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(term.TextAt(3, 3, 24), "Enter the header width: ");
    EXPECT_EQ(term.TextAt(3, 28, 2), "60");
    EXPECT_EQ(Trimmed(term, 4), "(To accept the default, enter a bare <CR>.)");
    ASSERT_TRUE(term.Press(Key::Enter));

    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
    EXPECT_EQ(term.TextAt(2, 5, 18), "Splitting DOC.TXT:");
    EXPECT_EQ(term.TextAt(3, 5, 4), "   1");
    EXPECT_EQ(term.TextAt(4, 5, 4), "   1");
    EXPECT_EQ(term.TextAt(3, 10, 20), "pages into DOC.ODD. ");
    EXPECT_EQ(term.TextAt(4, 10, 20), "pages into DOC.EVN. ");
    const std::string margins = "Lft Mrg: 10  Txt: 60  Paper: 85  Header: 60";
    EXPECT_EQ(term.TextAt(3, 78 - static_cast<int>(margins.size()), margins.size()), margins);
    const std::string reversal = "Reversing 1 header & 1 footer.  Divider: 4";
    EXPECT_EQ(term.TextAt(4, 78 - static_cast<int>(reversal.size()), reversal.size()), reversal);

    const std::string head = "Left head          Right";
    EXPECT_EQ(ReadAll(dir.Path() + "/doc.odd"),
              std::string(10, ' ') + head + " 1\r\n" + std::string(10, ' ') + "odd text\r\n\f");
    // Even pages: 15 blanks (85 - 60 - 10), the header and the footer line reversed at 60.
    const std::string reversed = std::string(34, ' ') + "Right 2          Left head";
    EXPECT_EQ(ReadAll(dir.Path() + "/doc.evn"), std::string(15, ' ') + reversed + "\r\n" +
                                                    std::string(15, ' ') + std::string(51, ' ') +
                                                    "even text\r\n\f");
}

TEST(Tarnwick, EscAtTheFileNameIsNothingVenture) {
    ScratchDirectory dir;
    TestTerminal term;
    ASSERT_TRUE(StartTarnwick(term, dir.Path()));
    ASSERT_TRUE(term.WaitForText("Split what file:"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Type(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_EQ(term.TextAt(3, 50, 29), "Nothing venture, nothing win.");
    EXPECT_EQ(term.CursorPosition().row, 6); // the line end after the band's last row
    EXPECT_TRUE(term.TerminalRestored());
}

// A FIFO or a folder is no file to split: it is reported like a missing one and asked for again,
// never opened (a FIFO would hold the run at its open).
TEST(Tarnwick, AFifoOrAFolderIsAskedForAgain) {
    ScratchDirectory dir;
    ASSERT_EQ(::mkfifo((dir.Path() + "/pipe").c_str(), 0600), 0);
    fs::create_directory(dir.Path() + "/notes");
    dir.WriteFile("DOC.TXT", Document());
    TestTerminal term;
    ASSERT_TRUE(StartTarnwick(term, dir.Path(), {"pipe", "/L60", "/M0,80,80", "/R0"}));
    ASSERT_TRUE(term.WaitForText("Can't find PIPE"));
    ASSERT_TRUE(term.WaitForText("Split what file:"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Type("notes"));
    ASSERT_TRUE(term.Press(Key::Enter));
    ASSERT_TRUE(term.WaitForText("Can't find NOTES"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Type("doc.txt"));
    ASSERT_TRUE(term.Press(Key::Enter));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
    EXPECT_EQ(ReadAll(dir.Path() + "/doc.odd"), "Left head          Right 1\r\nodd text\r\n\f");
}

// Esc at the page length and in the margin dialog ends the run as at the file name; in the
// reversal dialog it backs out, and with nothing to reverse the dialog starts again.
TEST(Tarnwick, EscInTheDialogs) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* waitFor;
    };
    const Case cases[] = {
        {"page length", {"doc.txt"}, "Lines per page"},
        {"margins", {"doc.txt", "/L60"}, "LEFT MARGIN wanted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        dir.WriteFile("DOC.TXT", Document());
        TestTerminal term;
        ASSERT_TRUE(StartTarnwick(term, dir.Path(), c.args));
        ASSERT_TRUE(term.WaitForText(c.waitFor));
        ASSERT_TRUE(term.WaitQuiet());
        ASSERT_TRUE(term.Type(Key::Esc));
        EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
        EXPECT_EQ(term.TextAt(3, 50, 29), "Nothing venture, nothing win.");
        EXPECT_FALSE(fs::exists(dir.Path() + "/doc.odd"));
        EXPECT_TRUE(term.TerminalRestored());
    }
    ScratchDirectory dir;
    dir.WriteFile("DOC.TXT", Document());
    TestTerminal term;
    ASSERT_TRUE(StartTarnwick(term, dir.Path(), {"doc.txt", "/L60", "/M0,80,80"}));
    ASSERT_TRUE(term.WaitForText("Nr of HEADER lines to reverse"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Press(Key::Esc));
    ASSERT_TRUE(term.WaitForText("Nr of HEADER lines to reverse"));
    EXPECT_TRUE(term.Running());
    // One header line, then a header width that is no number (Esc) is asked again.
    ASSERT_TRUE(term.Press("1"));
    ASSERT_TRUE(term.Press(Key::CtrlEnter));
    ASSERT_TRUE(term.WaitForText("Enter the header width: "));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Type(Key::Esc));
    ASSERT_TRUE(term.WaitForText("Come now!  Sensible number, please."));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_TRUE(term.Running());
    ASSERT_TRUE(term.Type("30"));
    ASSERT_TRUE(term.Press(Key::Enter));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_EQ(ReadAll(dir.Path() + "/doc.evn"),
              std::string(4, ' ') + "Right 2          Left head\r\neven text\r\n\f");
}

// Started lower on the screen, the band takes the five rows from the one above the cursor (where
// the command was typed); at the bottom the screen scrolls to make room, on 25, 43 and 50 rows.
TEST(Tarnwick, TheBandStandsBelowWhatWasOnTheScreen) {
    struct Case {
        int rows, lines, top;
    };
    const Case cases[] = {{25, 10, 10}, {25, 30, 20}, {43, 60, 38}, {50, 60, 45}};
    ScratchDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.lines) + " lines");
        TestTerminal term;
        const std::string command = "i=0; while [ $i -lt " + std::to_string(c.lines) +
                                    " ]; do i=$((i+1)); echo \"shell line $i\"; done; exec '" +
                                    ProgramPath("tarnwick") + "'";
        ASSERT_TRUE(term.Start({.program = "/bin/sh",
                                .args = {"-c", command},
                                .directory = dir.Path(),
                                .rows = c.rows}));
        ASSERT_TRUE(term.WaitForText("Split what file:"));
        ASSERT_TRUE(term.WaitQuiet());
        EXPECT_EQ(term.TextAt(c.top, 3, 15), " Tarnwick 2.23 ");
        EXPECT_EQ(term.TextAt(c.top + 1, 3, 17), "Split what file: ");
        EXPECT_EQ(term.RowText(c.top - 1), "shell line " + std::to_string(c.lines - 1));
        ASSERT_TRUE(term.Type(Key::Esc));
        EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
        EXPECT_EQ(term.TextAt(c.top + 2, 50, 29), "Nothing venture, nothing win.");
    }
}

// The stop key while splitting: the pages finished so far are in the files, whole.
void StopWhileSplitting(std::string_view key) {
    ScratchDirectory dir;
    dir.WriteFile("BIG.TXT", LargeDocument());
    TestTerminal term;
    ASSERT_TRUE(StartTarnwick(term, dir.Path(), {"big.txt", "/L60", "/M0,80,80"}));
    ASSERT_TRUE(term.WaitForText("Nr of HEADER lines to reverse"));
    ASSERT_TRUE(term.WaitQuiet());
    ASSERT_TRUE(term.Type(std::string(Key::CtrlEnter) + std::string(key)));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
    EXPECT_EQ(Trimmed(term, 3).substr(Trimmed(term, 3).size() - 14), "You said stop.");
    for (const char* name : {"/big.odd", "/big.evn"}) {
        const std::string out = ReadAll(dir.Path() + name);
        EXPECT_LT(out.size(), 20u << 20) << name << ": the split ran to its end";
        if (!out.empty()) {
            EXPECT_EQ(out.back(), '\f') << name;
        }
    }
}

TEST(Tarnwick, CtrlCWhileSplittingStops) {
    StopWhileSplitting(Key::Ctrl('c'));
}

TEST(Tarnwick, EscWhileSplittingStops) {
    StopWhileSplitting(Key::Esc);
}

// Page counts of five digits grow to the left and keep the blank before "pages".
TEST(Tarnwick, FiveDigitPageCountsKeepTheirBlank) {
    ScratchDirectory dir;
    std::string text;
    for (int page = 0; page < 20001; ++page)
        text += "x\r\n\f";
    dir.WriteFile("MANY.TXT", text);
    TestTerminal term;
    ASSERT_TRUE(StartTarnwick(term, dir.Path(), {"many.txt", "/M0,80,80", "/R0"}));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_EQ(term.TextAt(3, 1, 29), "\u2502  10001 pages into MANY.ODD.");
    EXPECT_EQ(term.TextAt(4, 1, 29), "\u2502  10001 pages into MANY.EVN."); // the blank page too
}

// Pages of 60 lines that each say which page they are on, all of one size, each ended by a form
// feed.
std::string NumberedPage(int page) {
    std::string number = std::to_string(page);
    number.insert(0, 6 - number.size(), '0');
    const std::string line = "page " + number + " " + std::string(60, 'x') + "\r\n";
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += line;
    return text + "\f";
}

// A signal in the middle of a split: the pages finished by then (those still waiting in the output
// blocks included) are in both files, whole and in order, and the terminal is given back as it was.
TEST(Tarnwick, SigtermWhileSplittingKeepsTheFinishedPages) {
    constexpr int Pages = 8000;
    ScratchDirectory dir;
    {
        std::string document;
        for (int page = 1; page <= Pages; ++page)
            document += NumberedPage(page);
        dir.WriteFile("BIG.TXT", document);
    }
    TestTerminal term;
    ASSERT_TRUE(StartTarnwick(term, dir.Path(), {"big.txt", "/M0,80,80", "/R0"}));
    auto oddPagesShown = [&] {
        const std::string count = Trimmed(term, 3).substr(0, 4);
        return count.empty() || count[0] < '0' || count[0] > '9' ? 0 : std::stoi(count);
    };
    ASSERT_TRUE(term.WaitUntil([&] { return oddPagesShown() >= 20; }, "20 odd pages written"));
    term.SendSignal(SIGTERM);
    EXPECT_EQ(term.WaitExit(), ExitStatus::Signal(SIGTERM));
    EXPECT_TRUE(term.TerminalRestored());
    const std::string odd = ReadAll(dir.Path() + "/big.odd");
    const std::string even = ReadAll(dir.Path() + "/big.evn");
    const std::size_t pageSize = NumberedPage(1).size();
    ASSERT_LT(odd.size() / pageSize, std::size_t{Pages / 2}) << "the split ran to its end";
    const int oddPages = static_cast<int>(odd.size() / pageSize);
    const int evenPages = static_cast<int>(even.size() / pageSize);
    // Every page counted on the band is in its file, and the two files are at most a page apart.
    EXPECT_GE(oddPages, oddPagesShown());
    EXPECT_TRUE(oddPages == evenPages || oddPages == evenPages + 1) << oddPages << " " << evenPages;
    std::string oddWanted, evenWanted;
    for (int i = 0; i < oddPages; ++i)
        oddWanted += NumberedPage(2 * i + 1);
    for (int i = 0; i < evenPages; ++i)
        evenWanted += NumberedPage(2 * i + 2);
    EXPECT_TRUE(odd == oddWanted) << "the odd file is not pages 1, 3 ... " << 2 * oddPages - 1;
    EXPECT_TRUE(even == evenWanted) << "the even file is not pages 2, 4 ... " << 2 * evenPages;
}

// Korvan records the colours into TARNWICK.EXE (the extensionless tarnwick beside it), and that
// copy draws its band with them.
TEST(Tarnwick, KorvanRecordingRecoloursTheBand) {
    ScratchDirectory dir;
    dir.WriteFile("KORVAN.DAT", SampleData("korvan.dat"));
    const std::string korvan = dir.Path() + "/korvan", tarnwick = dir.Path() + "/tarnwick";
    fs::copy_file(ProgramPath("korvan"), korvan);
    fs::copy_file(ProgramPath("tarnwick"), tarnwick);
    RecordFrameStepWithKorvan(korvan, dir.Path(), "TARNWICK.EXE successfully rewritten.");
    if (HasFatalFailure()) return;
    EXPECT_EQ(fs::file_size(tarnwick), fs::file_size(ProgramPath("tarnwick")));
    TestTerminal term;
    ASSERT_TRUE(StartTarnwick(term, dir.Path(), {}, tarnwick));
    ASSERT_TRUE(term.WaitForText("Split what file:"));
    ASSERT_TRUE(term.WaitQuiet());
    EXPECT_EQ(AttrAt(term, 1, 1), 0x61);
    EXPECT_EQ(AttrAt(term, 1, 4), 0x61); // the title
    EXPECT_EQ(AttrAt(term, 2, 3), PlainAttr);
    ASSERT_TRUE(term.Type(Key::Esc));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(term.TerminalRestored());
}

} // namespace
} // namespace terminal_test
