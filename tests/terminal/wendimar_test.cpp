// Wendimar on a real terminal: the help screen, typed file specs and the report rows they give,
// and the stop keys while a large file is counted.
#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

// Four bytes a line: counting it takes long enough to type a key while it runs.
constexpr std::size_t BigLines = 8 * 1024 * 1024;
constexpr std::string_view BigLine = "ab\r\n";

std::string BigFile(std::string_view head = "") {
    std::string text(head);
    text.reserve(text.size() + BigLines * BigLine.size());
    for (std::size_t i = 0; i < BigLines; ++i)
        text += BigLine;
    return text;
}

// The report's lines before the first file, as they stand in the report file.
constexpr std::string_view ReportHead = "\r\nWendimar 3.53  report:\r\n"
                                        "Assuming: 66 lines/page with Tabs every 8 cols.\r\n\r\n";
// The block one BIG.TXT adds to the report.
constexpr std::string_view BigBlock =
    "BIG.TXT:                              127101 pgs (ragged) No FF's Lines: 8388608\r\n"
    "   Has no tabs, no cr's, no hi-bits.  Longest pg: ???   Width: 2    No margin\r\n"
    "\r\n";

// Every row of the screen and the rows scrolled off above it, oldest first.
std::vector<std::string> AllRows(const TestTerminal& term) {
    std::vector<std::string> rows = term.ScrolledOff();
    for (int row = 1; row <= term.Rows(); ++row)
        rows.push_back(term.RowText(row));
    return rows;
}

std::optional<int> RowOf(const TestTerminal& term, std::string_view text) {
    const std::optional<Position> at = term.FindText(text);
    if (!at) return std::nullopt;
    return at->row;
}

// The live line count of the file being read shows on some row.
bool LineCountShows(const TestTerminal& term) {
    for (int row = 1; row <= term.Rows(); ++row)
        if (term.RowText(row).ends_with(" Lines")) return true;
    return false;
}

constexpr std::string_view Prompt = "Enter filespec (Empty <CR> to quit): ";

// The typed line shows after a prompt and is taken: the next prompt stands below it.
bool PromptAfter(const TestTerminal& term, std::string_view typed) {
    const std::vector<std::string> rows = AllRows(term);
    const std::string echo = std::string(Prompt) + std::string(typed);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        if (rows[i] == echo && rows[i + 1] + " " == Prompt) return true;
    return false;
}

TEST(Wendimar, HelpScreenThenTypedSpecsGiveTheReport) {
    ScratchDirectory dir;
    dir.WriteFile("A.TXT", "one\r\ntwo\r\n\x0cthree\r\n");
    // A name of 36 characters has the report's first line to itself, shorter than the row the
    // live counts took.
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345.TXT";
    dir.WriteFile(longName, "one\r\ntwo\r\n\x0cthree\r\n");
    // The screen is full of X's before wendimar starts: clearing it leaves none.
    const std::string script = "i=0; while [ $i -lt 25 ]; do printf '%080d\\n' 0 | tr 0 X; "
                               "i=$((i+1)); done; exec '" +
                               ProgramPath("wendimar") + "'";
    TestTerminal term;
    ASSERT_TRUE(
        term.Start({.program = "/bin/sh", .args = {"-c", script}, .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("Enter filespec (Empty <CR> to quit): "));
    ASSERT_TRUE(term.WaitQuiet());

    // Drawn from row 2, the frame and its empty line end on the last row, so the prompt
    // scrolls it up by one.
    EXPECT_EQ(term.FindText("X"), std::nullopt);
    const std::vector<std::string> frame = {
        "        ┌─────────────────────── Wendimar 3.53 ───────────────────────┐",
        "        │                                                             │",
        "        │ This program counts both lines and Form-Feed characters  (♀ │",
        "        │ or ^L) in text files.   If a file uses Form-Feeds to do its │",
        "        │ paging, the number of Form-Feeds should show how many pages │",
        "        │ it'll take to print out.  If the file doesn't contain Form- │",
        "        │ Feeds, Wendimar gets the page count by counting lines.      │",
        "        │                                                             │",
        "        │ You may put wildcards (\"*\" and \"?\") and full drive:\\path in │",
        "        │ the file specs.  Here are your options; put them in before, │",
        "        │ after, or among the file specs:                             │",
        "        │                                                             │",
        "        │   /Lnn  Assume nn lines per page (default is 66).           │",
        "        │   /Tnn  Assume Tabs every nn columns (default is 8).        │",
        "        │   /P    Send a copy of the report to the printer.           │",
        "        │   /F    Put a copy of the report in file WENDIMAR.LST.      │",
        "        │           (/F:filespec puts it in filespec.)                │",
        "        │   /V    Make a \"verbose\" report, Form-Feed by Form-Feed.    │",
        "        │   /C    Compact verbose.  (20/line; no page #; no width)    │",
        "        │                                                             │",
        "        │ If you prefer, you can skip all this foofaraw and enter the │",
        "        │ file specs and options at the command line.                 │",
        "        └─────────────────────────────────────────────────────────────┘",
        "",
        "Enter filespec (Empty <CR> to quit):",
    };
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(term.RowText(row), frame[static_cast<std::size_t>(row - 1)]) << "row " << row;
    // The side characters stand in columns 9 and 71, the title over characters 24 to 38.
    EXPECT_EQ(term.CellAt(1, 9).character, U'┌');
    EXPECT_EQ(term.CellAt(1, 71).character, U'┐');
    EXPECT_EQ(term.TextAt(1, 33, 15), " Wendimar 3.53 ");
    EXPECT_EQ(term.CellAt(3, 69).character, U'♀'); // the form feed byte itself
    EXPECT_EQ(term.CursorPosition(), (Position{25, 38}));

    // Lower case, options glued to a spec and before it; each line is typed once its prompt
    // shows, and an empty line ends the list.
    for (const std::string& line : {std::string("/l2 a.txt/v"), longName}) {
        ASSERT_TRUE(term.Type(line + "\r"));
        ASSERT_TRUE(
            term.WaitUntil([&term, &line] { return PromptAfter(term, line); }, "the next prompt"));
    }
    ASSERT_TRUE(term.Type(Key::Enter));
    EXPECT_EQ(term.WaitExit(), ExitStatus::Code(0));

    const std::vector<std::string> report = {
        "Enter filespec (Empty <CR> to quit): /l2 a.txt/v",
        "Enter filespec (Empty <CR> to quit): " + longName,
        "Enter filespec (Empty <CR> to quit):",
        "",
        "Wendimar 3.53  report:",
        "Assuming: 2 lines/page with Tabs every 8 cols.",
        "",
        "A.TXT:                                2 pgs (ragged)    One FF      Lines: 3",
        "   Has no tabs, no cr's, no hi-bits.  Longest pg: 2     Width: 5    No margin",
        "   Counting by FF's:",
        "   Pg# Lns Mrg/Wdth                       Pg# Lns Mrg/Wdth",
        "    1    2   0/3                           2    1   0/5",
        "",
        longName + ":",
        "                                      2 pgs (ragged)    One FF      Lines: 3",
        "   Has no tabs, no cr's, no hi-bits.  Longest pg: 2     Width: 5    No margin",
        "   Counting by FF's:",
        "   Pg# Lns Mrg/Wdth                       Pg# Lns Mrg/Wdth",
        "    1    2   0/3                           2    1   0/5",
        "",
        "All told, 4 pages & 6 lines found.  Longest Pg: 2.  36 chars read.",
        "   Note: \"Ragged\" files end at the end of a line, but in the middle of a page.",
    };
    const std::vector<std::string> rows = AllRows(term);
    const auto start = std::find(rows.begin(), rows.end(), report.front());
    ASSERT_NE(start, rows.end()) << term.ScreenDump();
    ASSERT_GE(rows.end() - start, static_cast<std::ptrdiff_t>(report.size())) << term.ScreenDump();
    for (std::size_t i = 0; i < report.size(); ++i)
        EXPECT_EQ(start[static_cast<std::ptrdiff_t>(i)], report[i]);
    EXPECT_TRUE(term.TerminalRestored());
}

struct StopRun {
    ExitStatus status;
    std::vector<std::string> rows; // the screen at the end, scrolled-off rows first
    std::string screenDump;
    std::string reportFile;
    bool terminalRestored = false;
};

// Counts BIG.TXT once for each of the 25 specs (so that counting lasts long even on a fast
// machine), with the report also going to a file; types `key` once the live line count shows.
StopRun StopWhileCounting(std::string_view key) {
    ScratchDirectory dir;
    dir.WriteFile("BIG.TXT", BigFile());
    std::vector<std::string> args = {"/F:REPORT.LST"};
    for (int i = 0; i < 25; ++i)
        args.emplace_back("BIG.TXT");
    TestTerminal term;
    StopRun run;
    EXPECT_TRUE(
        term.Start({.program = ProgramPath("wendimar"), .args = args, .directory = dir.Path()}));
    EXPECT_TRUE(term.WaitUntil([&term] { return LineCountShows(term); }, "the live line count",
                               Milliseconds(20000)));
    EXPECT_TRUE(term.Type(key));
    run.status = term.WaitExit(Milliseconds(20000));
    run.rows = AllRows(term);
    run.screenDump = term.ScreenDump();
    run.reportFile = dir.ReadFile("report.lst"); // a new file's name is folded to lower case
    run.terminalRestored = static_cast<bool>(term.TerminalRestored());
    return run;
}

// A stopped run: the message on a row of its own below the interrupted file's progress row, no
// totals, and the report file closed with what came before the stop.
void ExpectStopped(const StopRun& run) {
    EXPECT_EQ(run.status, ExitStatus::Code(0));
    EXPECT_TRUE(run.terminalRestored);
    const auto stop = std::find(run.rows.begin(), run.rows.end(), "You said to stop here.");
    ASSERT_NE(stop, run.rows.end()) << run.screenDump;
    ASSERT_NE(stop, run.rows.begin());
    EXPECT_TRUE((stop - 1)->starts_with("BIG.TXT:")) << run.screenDump;
    std::string text;
    for (const std::string& row : run.rows)
        text += row + "\n";
    for (const std::string_view end : {"All told", "will use", "Copy of this report"})
        EXPECT_EQ(text.find(end), std::string::npos) << end << "\n" << run.screenDump;
    // The head, then the blocks of the files counted in full, and nothing of the one stopped.
    ASSERT_TRUE(run.reportFile.starts_with(ReportHead)) << run.reportFile;
    std::string_view blocks = std::string_view(run.reportFile).substr(ReportHead.size());
    while (blocks.starts_with(BigBlock))
        blocks.remove_prefix(BigBlock.size());
    EXPECT_EQ(blocks, "");
}

TEST(Wendimar, EscWhileCountingStopsTheRun) {
    ExpectStopped(StopWhileCounting(Key::Esc));
}

TEST(Wendimar, CtrlCWhileCountingStopsTheRunAsAKey) {
    // The terminal starts with its interrupt key on; the run reads keys raw, so Ctrl-C is a
    // stop key and no SIGINT.
    const StopRun run = StopWhileCounting(Key::Ctrl('c'));
    EXPECT_NE(run.status, ExitStatus::Signal(SIGINT));
    ExpectStopped(run);
}

TEST(Wendimar, StopShowsTheCountsReached) {
    // Esc is typed before wendimar starts, so the run stops at its first look at the keyboard,
    // early in the file and before any timed update of the live counts: the screen shows the
    // form feeds counted up to there all the same.
    ScratchDirectory dir;
    dir.WriteFile("BIG.TXT", BigFile("\f\f\f\f\f\f\f\f\f\f"));
    const std::string script = "echo ready; sleep " +
                               std::to_string(Scaled(Milliseconds(300)).count() / 1000.0) +
                               "; exec '" + ProgramPath("wendimar") + "' BIG.TXT";
    TestTerminal term;
    ASSERT_TRUE(
        term.Start({.program = "/bin/sh", .args = {"-c", script}, .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("ready"));
    ASSERT_TRUE(term.Type(Key::Esc));
    EXPECT_EQ(term.WaitExit(Milliseconds(20000)), ExitStatus::Code(0));
    const std::optional<int> stop = RowOf(term, "You said to stop here.");
    ASSERT_TRUE(stop.has_value()) << term.ScreenDump();
    ASSERT_GT(*stop, 1);
    EXPECT_TRUE(term.RowText(*stop - 1).starts_with("BIG.TXT:")) << term.ScreenDump();
    EXPECT_EQ(term.TextAt(*stop - 1, 48, 16), "   10 Form-feeds") << term.ScreenDump();
    EXPECT_TRUE(term.TerminalRestored());
}

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

TEST(Wendimar, APageListBeyondTheAddressSpaceIsCutShortNotAborted) {
    if (UnderAddressSanitizer()) GTEST_SKIP() << "the address sanitizer needs more address space than this allows";
    // Four million pages: their records, packed as they are, overfill the 24 MB the run may have.
    ScratchDirectory dir;
    dir.WriteFile("FF.TXT", std::string(4000000, '\f'));
    const std::string script = "ulimit -v 24000 && '" + ProgramPath("wendimar") +
                               "' FF.TXT /V >/dev/null 2>err.txt; echo \"status $?\"";
    TestTerminal term;
    ASSERT_TRUE(
        term.Start({.program = "/bin/sh", .args = {"-c", script}, .directory = dir.Path()}));
    ASSERT_TRUE(term.WaitForText("status ", Milliseconds(20000)));
    EXPECT_EQ(term.WaitExit(Milliseconds(5000)), ExitStatus::Code(0));
    EXPECT_TRUE(term.FindText("status 0")) << term.ScreenDump();
    EXPECT_EQ(dir.ReadFile("err.txt"), "wendimar: FF.TXT: not enough memory: the page list is incomplete\n");
}

} // namespace
} // namespace terminal_test
