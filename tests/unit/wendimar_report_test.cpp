// Wendimar's texts: options, report lines, page lists, summary, notes and the help frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wendimar/count_engine.h"
#include "wendimar/file_report.h"
#include "wendimar/help_frame.h"
#include "wendimar/options.h"
#include "wendimar/page_list.h"
#include "wendimar/summary.h"

using namespace wendimar;

namespace {

// The same `run` goes in as the engine's options and then to the report, and tests read its totals
// and flags afterwards. A test that reuses one RunState therefore sees what earlier calls left in
// it.
std::vector<std::string> ReportOf(const std::string& name, const std::string& bytes, RunState& run,
                                  PageRecords* keep = nullptr) {
    PageRecords local;
    PageRecords& records = keep != nullptr ? *keep : local;
    CountEngine engine(run, records);
    engine.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Finish comes before State because the end-of-file rules can still change the scan: text
    // without a line end, such as "abc", counts as a line only there.
    const FileCount count = engine.Finish();
    return FileReportLines(name, engine.State(), count, run);
}

// Pages are numbered from 1 to n, so a page number in the expected text is also the record's
// position. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
void Fill(PageRecords& records, int n, std::uint64_t lines = 60) {
    for (int i = 1; i <= n; ++i)
        ASSERT_TRUE(records.Append({static_cast<std::uint64_t>(i), lines, 70, 5}));
}

} // namespace

TEST(WendimarOptions, TokensAndNumbers) {
    RunState run;
    std::vector<std::string> specs;
    // Tokens need no blanks between them: a slash ends the option or spec before it, so /L60/T4
    // gives two options and the /P after the name is not part of the spec.
    ParseEntry("  /L60/T4 REPORT.TXT/P", run, specs);
    EXPECT_EQ(specs, (std::vector<std::string>{"REPORT.TXT"}));
    EXPECT_EQ(run.LinesPerPage, 60u);
    EXPECT_EQ(run.TabWidth, 4u);
    EXPECT_TRUE(run.ToPrinter);
    // Characters that are not digits are skipped, so 6X0 reads as 60. No digits at all give 0, and
    // a number too long to hold stops at MaxOptionNumber instead of wrapping.
    EXPECT_EQ(OptionNumber("/L6X0"), 60u);
    EXPECT_EQ(OptionNumber("/L"), 0u);
    EXPECT_EQ(OptionNumber("/L99999999999999999999999"), MaxOptionNumber);
}

TEST(WendimarOptions, ParseEntrySetsOptionsAndSpecs) {
    RunState run;
    std::vector<std::string> specs;
    // Zero is not taken for /t or /L, so 8 and 66 stay in force. The unknown /x is dropped without
    // becoming a spec, and lower case is accepted for options and names alike.
    ParseEntry("a.txt/v /c /p /t0 /L0 /x /F:out.txt b*.doc", run, specs);
    EXPECT_EQ(specs, (std::vector<std::string>{"A.TXT", "B*.DOC"}));
    EXPECT_TRUE(run.Verbose && run.Compact && run.ToPrinter && run.ToReportFile);
    EXPECT_EQ(run.TabWidth, 8u);
    EXPECT_EQ(run.LinesPerPage, 66u);
    EXPECT_EQ(run.ReportFileName, "OUT.TXT");

    struct Case {
        const char* entry;
        const char* reportName;
    };
    // A name ending in a backslash or a drive colon is only a place, so the default file name is
    // added to it. /FX has no colon, so its X is not a name and the default stands alone.
    for (const Case c : {Case{"/F", "WENDIMAR.LST"}, Case{"/F:C:\\", "C:\\WENDIMAR.LST"},
                         Case{"/F:D:", "D:WENDIMAR.LST"}, Case{"/FX", "WENDIMAR.LST"}, Case{"/F:", ""}}) {
        RunState r;
        std::vector<std::string> s;
        ParseEntry(c.entry, r, s);
        EXPECT_TRUE(r.ToReportFile) << c.entry;
        EXPECT_EQ(r.ReportFileName, c.reportName) << c.entry;
        EXPECT_TRUE(s.empty());
    }
}

TEST(WendimarOptions, SpecLimits) {
    RunState run;
    std::vector<std::string> specs;
    ParseEntry("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD", run, specs); // 40 characters
    ASSERT_EQ(specs.size(), 1u);
    // A spec keeps its last 36 characters: of the 40 given, the leading ABCD is lost.
    EXPECT_EQ(specs[0], "EFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    // Only the first 80 characters of an entry count.
    specs.clear();
    // The 79 blanks put A at position 80 and B at 81, so the cut falls between the two letters.
    ParseEntry(std::string(79, ' ') + "AB", run, specs);
    EXPECT_EQ(specs, (std::vector<std::string>{"A"}));
    // Every spec is taken: only typed entries stop asking after 25.
    specs.clear();
    // ParseEntry appends to the specs it is given: ten calls with three names each make 30. That
    // is also why the list is cleared between the steps of this test.
    for (int i = 0; i < 10; ++i) ParseEntry("A B C", run, specs);
    EXPECT_EQ(specs.size(), 30u);
    // A lone "/" is a spec, not an option.
    specs.clear();
    // The second slash begins a token of its own, so P is read as an option and only the first
    // slash is left as a spec.
    ParseEntry("//P", run, specs);
    EXPECT_EQ(specs, (std::vector<std::string>{"/"}));
}

// A command-line word is one word; a host path is a spec however it starts, other words
// keep their options.
TEST(WendimarOptions, CommandLineWords) {
    struct Case {
        const char* word;
        std::vector<std::string> specs;
        bool verbose;
    };
    const Case cases[] = {
        {"My Notes.txt", {"MY NOTES.TXT"}, false},
        {"chapter.txt/V", {"CHAPTER.TXT"}, true},
        {"/dev/null", {"/DEV/NULL"}, false},
        {"/V", {}, true},
        {"   ", {}, false},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh RunState: Verbose set by chapter.txt/V would otherwise still be
        // on for /dev/null, which expects it off.
        RunState run;
        std::vector<std::string> specs;
        ParseWord(c.word, run, specs);
        EXPECT_EQ(specs, c.specs) << c.word;
        EXPECT_EQ(run.Verbose, c.verbose) << c.word;
    }
    RunState run;
    std::vector<std::string> specs;
    // After /F: the slashes belong to the file name and do not start new options.
    ParseWord("/F:/dev/full", run, specs);
    EXPECT_TRUE(specs.empty());
    EXPECT_EQ(run.ReportFileName, "/DEV/FULL");
    run = RunState{};
    // An entry, unlike a word, is split at the blank. The closing slash marks a directory, which
    // gets the default file name just as a closing backslash does.
    ParseEntry("/F:/tmp/ a.txt", run, specs);
    EXPECT_EQ(run.ReportFileName, "/TMP/WENDIMAR.LST");
    EXPECT_EQ(specs, (std::vector<std::string>{"A.TXT"}));
}

TEST(WendimarReport, EmptyFileLines) {
    RunState run;
    const auto lines = ReportOf("EMPTY.TXT", "", run);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "EMPTY.TXT:                            0 pgs             No FF's     Lines: 0");
    EXPECT_EQ(lines[1], "   Has no tabs, no cr's, no hi-bits.  Longest pg: ???   Width: 0    No margin");
}

TEST(WendimarReport, LinesOfOddFiles) {
    RunState run;
    // ^Z before the first form feed is text: a line of its own.
    auto lines = ReportOf("ODD.TXT", "\x1a\f\tx\xe9\r\ty\n\tz\x1a\n\f", run);
    EXPECT_EQ(lines[0], "ODD.TXT:                              2 pgs             2 FF's      Lines: 3");
    EXPECT_EQ(lines[1], "   Has HI-BITS, CR's, TABS.           Longest pg: 2     Width: 10   Margin: 8");
    EXPECT_EQ(lines[2], "   WARNING: Has ^Z in the text.");
    EXPECT_TRUE(run.AnyCtrlZ);

    // The literal is split after \x1a because a following a would be read as a further hex digit
    // of the escape. Both warnings share one row.
    lines = ReportOf("F.TXT", "\f\x1a" "a\n", run);
    EXPECT_EQ(lines[2], "   WARNING: Starts with FF (pg 1 is blank) & has ^Z in the text.");
    // ^Z as the last byte only is no warning.
    EXPECT_EQ(ReportOf("Z.TXT", "a\n\x1a", run).size(), 2u);
}

TEST(WendimarReport, LongNamesAndLongCounts) {
    RunState run;
    const std::string name(35, 'N'); // with ": " 37 characters: a line of its own
    auto lines = ReportOf(name, "x\n", run);
    ASSERT_EQ(lines.size(), 3u);
    // A long name takes the first row alone, and the counts follow on a row with 38 leading
    // blanks, which keeps them in their usual column. With 34 characters, 36 with the colon and
    // blank, the name still shares the row.
    EXPECT_EQ(lines[0], name + ": ");
    EXPECT_EQ(lines[1].substr(0, 38), std::string(38, ' '));
    EXPECT_EQ(ReportOf(std::string(34, 'N'), "x\n", run).size(), 2u);

    std::string many;
    for (int i = 0; i < 100000; ++i) many += "\n";
    lines = ReportOf("MANY.TXT", many, run);
    // The row stays at 80 columns by moving the heading left as the number grows. Six digits leave
    // one blank: 1 + 7 + 6 = 14 characters from column 66. Seven digits use that blank up: 7 + 7 =
    // 14.
    EXPECT_EQ(lines[0].substr(66), " Lines: 100000");
    EXPECT_EQ(lines[0].size(), 80u);

    // A million lines or more keep every digit inside 80 columns.
    lines = ReportOf("HUGE.TXT", std::string(1234567, '\n'), run);
    EXPECT_EQ(lines[0].substr(66), "Lines: 1234567");
    EXPECT_EQ(lines[0].size(), 80u);
}

TEST(WendimarReport, OverSizeRangeAndSuffixes) {
    RunState run;
    std::string page;
    for (int i = 0; i < 70; ++i) page += "line\r\n";
    const auto lines = ReportOf("BIG.TXT", page + "\f", run);
    // Estimates 1 (form feeds), 2 (pages), 70 / 66 + 1 = 2.
    EXPECT_EQ(lines[0], "BIG.TXT:                              1? 2? pgs          One FF     Lines: 70");
    EXPECT_TRUE(run.AnyOverSize);
    // This total must be checked before the next ReportOf, which works on the same `run`.
    EXPECT_EQ(run.TotalLines, 70u);
    // "abc" stops inside a line, so the file is cut off. "abc\n" below completes its line but
    // stops one line into a page, which makes it ragged.
    ReportOf("CUT.TXT", "abc", run);
    EXPECT_TRUE(run.AnyCutOff);
    ReportOf("RAG.TXT", "abc\n", run);
    EXPECT_TRUE(run.AnyRagged);
}

TEST(WendimarReport, CannotOpenLine) {
    EXPECT_EQ(CannotOpenLine("NONE.TXT"),
              "NONE.TXT:  Can't open it.                                Skipping it.");
}

TEST(WendimarPageList, TableColumnsAndMarks) {
    struct Case {
        int n;
        std::vector<std::string> firstColumn; // page numbers of each row's first column
        std::size_t rows;
    };
    for (const Case& c : {Case{1, {}, 1}, Case{4, {}, 1}, Case{9, {}, 3}, Case{10, {}, 3}, Case{12, {}, 3},
                          Case{13, {}, 4}}) {
        PageRecords records;
        Fill(records, c.n);
        const auto lines = PrintPageTable(records, true, 66);
        // The records fill four columns, so the rows are n / 4 rounded up: 9 gives 3 and 13 gives
        // 4. The other three lines are the title, the column heads and the closing empty line.
        ASSERT_EQ(lines.size(), c.rows + 3) << c.n;
        EXPECT_EQ(lines.front(), "   Counting by FF's:");
        EXPECT_EQ(lines.back(), "");
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_LE(lines[i].size(), 79u);
    }
    PageRecords nine;
    Fill(nine, 9);
    const auto table = PrintPageTable(nine, true, 66);
    EXPECT_EQ(table[1], "   Pg# Lns Mrg/Wdth   Pg# Lns Mrg/Wdth   Pg# Lns Mrg/Wdth   Pg# Lns Mrg/Wdth   ");
    // Columns of 3, 3, 2 and 1 records.
    EXPECT_EQ(table[2], "    1   60   5/70      4   60   5/70      7   60   5/70      9   60   5/70   ");
    // This is the third row of records, after the title and the heads. The last two columns have
    // run out by then and are filled with blanks.
    EXPECT_EQ(table[4], "    3   60   5/70      6   60   5/70" + std::string(41, ' '));

    PageRecords over;
    // 70 lines exceed the limit of 66 passed below, which puts the "!" after the count. NoMargin
    // is printed as 0, not as its stored value.
    ASSERT_TRUE(over.Append({2, 70, 12, NoMargin}));
    const auto one = PrintPageTable(over, false, 66);
    EXPECT_EQ(one[0], "   Over-size pgs:");
    EXPECT_EQ(one[1], "   Pg# Lns Mrg/Wdth" + std::string(60, ' '));
    EXPECT_EQ(one[2], "    2   70!  0/12" + std::string(62, ' '));
}

TEST(WendimarPageList, CompactList) {
    PageRecords records;
    // The 31 records split into 10 beside the label, 20 on a full row and 1 on the last; an empty
    // line closes the list.
    Fill(records, 31, 60);
    const auto lines = PrintCompactList(records);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Lines per page (counting by FF's):     | 60  60  60  60  60  60  60  60  60  60");
    std::string second;
    for (int i = 0; i < 20; ++i) second += " 60 ";
    second.pop_back();
    // Each number takes 4 columns, so ten of them end at index 39, where the bar replaces the
    // tenth one's trailing blank. The label row and the short last row have their bar at the same
    // index.
    second[39] = '|';
    EXPECT_EQ(lines[1], second);
    EXPECT_EQ(lines[2], " 60" + std::string(36, ' ') + "|");
    EXPECT_EQ(lines[3], "");
}

TEST(WendimarSummary, SummaryVariants) {
    RunState run;
    EXPECT_EQ(SummaryLine(run, false, 0), "Nothing venture, nothing win.");
    run.FilesCounted = 1;
    run.TotalLines = 1;
    run.TotalChars = 1;
    EXPECT_EQ(SummaryLine(run, true, 1), "All told, 1 page & 1 line found.  1 char read.");
    run.FilesCounted = 2;
    run.TotalLines = 140;
    run.TotalChars = 980;
    run.LongestPageOverall = 70;
    EXPECT_EQ(SummaryLine(run, true, 4),
              "All told, 4 pages & 140 lines found.  Longest Pg: 70.  980 chars read.");
    // An over-size page changes the wording to pages the files will use, and LineUnfinished adds
    // "(cut off)". The totals carry over from the step before.
    run.AnyOverSize = true;
    run.LineUnfinished = true;
    EXPECT_EQ(SummaryLine(run, true, 4),
              "Files will use 4 pgs (cut off).  140 lines found.  Longest Pg: 70.  980 chars read.");
    run.FilesCounted = 1;
    run.LineUnfinished = false;
    // With one file on one page the longest page is left out, although LongestPageOverall is still
    // 70.
    EXPECT_EQ(SummaryLine(run, true, 1), "The file will use 1 pg.  140 lines found.  980 chars read.");
}

TEST(WendimarSummary, Notes) {
    RunState run;
    EXPECT_TRUE(NoteLines(run).empty());
    run.FilesCounted = 1;
    run.AnyRagged = true;
    // A single note stands on the "Note:" line itself; several get a "Notes:" heading with a line
    // for each.
    EXPECT_EQ(NoteLines(run), (std::vector<std::string>{
                                  "   Note: \"Ragged\" files end at the end of a line, but in the middle of a page."}));
    run.AnyRagged = false;
    run.AnyOverSize = true;
    run.AnyCtrlZ = true;
    EXPECT_EQ(NoteLines(run), (std::vector<std::string>{
                                  "   Notes:",
                                  "   The file has more than 66 lines between Form-Feeds.",
                                  "      (For a list of all form-fed page lengths use /V option)",
                                  "   The file has ^Z in the text.",
                              }));
    // The over-size and ^Z flags are still set from above. Several files change "The file" to "At
    // least one file", Verbose removes the hint about /V, and the notes keep a fixed order
    // whatever order the flags were set in.
    run.FilesCounted = 3;
    run.Verbose = true;
    run.AnyCutOff = true;
    run.AnyHiBits = true;
    EXPECT_EQ(NoteLines(run), (std::vector<std::string>{
                                  "   Notes:",
                                  "   \"Cut Off\" files end in the middle of a line.",
                                  "   Hi bit characters probably need printer Graphics character set.",
                                  "   At least one file has more than 66 lines between Form-Feeds.",
                                  "   At least one file has ^Z in the text.",
                              }));
}

TEST(WendimarHelp, FrameGeometry) {
    const auto rows = HelpFrameRows();
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows.back(), "");
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const std::string& row = rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(row.substr(0, 8), std::string(8, ' '));
        // Text rows are one character longer than the border rows because a blank follows their
        // right edge. In both kinds the edge itself is at index 70, so the frame lines up.
        const bool text = row.size() == 72;
        if (text) {
            EXPECT_EQ(row.substr(8, 2), "\xB3 ");
            EXPECT_EQ(row.substr(69), " \xB3 ");
        } else {
            EXPECT_EQ(row.size(), 71u);
        }
    }
    // The skipped 8 + 1 + 23 are the indent, the corner and the border before the title. Its 15
    // characters sit in the middle of the 61 between the corners: 23 + 15 + 23.
    EXPECT_EQ(rows[0].substr(8 + 1 + 23, 15), " Wendimar 3.53 ");
    EXPECT_EQ(rows[0][8], '\xDA');
    EXPECT_EQ(rows[0][70], '\xBF');
    EXPECT_EQ(rows[22][8], '\xC0');
    // Index 68 is the last text cell, before the blank at 69 and the edge at 70. The row holds the
    // raw form feed byte there, so it must pass through the frame unchanged.
    EXPECT_EQ(rows[2][68], '\x0C');
}
