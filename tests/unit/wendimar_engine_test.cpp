// The counting engine: byte rules, end-of-file rules, page records, and block borders.
#include "wendimar/count_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wendimar;

namespace {

struct Counted {
    ScanState scan;
    FileCount count;
    std::vector<PageRecord> records;
};

Counted Count(const std::string& bytes, const RunState& options = {}, std::size_t block = 0) {
    PageRecords records;
    CountEngine engine(options, records);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (block == 0) block = bytes.size() + 1;
    for (std::size_t at = 0; at < bytes.size(); at += block)
        EXPECT_TRUE(engine.Feed(data + at, std::min(block, bytes.size() - at)));
    Counted result;
    result.count = engine.Finish();
    result.scan = engine.State();
    for (std::size_t i = 0; i < records.Size(); ++i) result.records.push_back(records[i]);
    return result;
}

std::string Lines(int n, const std::string& line = "text", const std::string& end = "\r\n") {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + end;
    return s;
}

RunState Verbose() {
    RunState options;
    options.Verbose = true;
    return options;
}

} // namespace

TEST(CountEngine, EdgeFilesGiveTheirCounts) {
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t lines, ffs, pages, width;
        const char* pageText;
        bool unfinished, ragged;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0, 0, 0, 0, "0", false, false},
        {"abc without line end", "abc", 1, 0, 1, 3, "1", true, true},
        {"66 lines", Lines(66), 66, 0, 1, 4, "1", false, false},
        {"67 lines", Lines(67), 67, 0, 2, 4, "2", false, true},
        {"FF first, then a line", "\fhello\n", 1, 1, 2, 5, "2", false, true},
        {"text then FF counts the text as a line", "ab\fcd\n", 2, 1, 2, 2, "2", false, true},
        {"page ended by FF is not ragged", "ab\n\f", 1, 1, 1, 2, "1", false, false},
        {"trailing blanks are unfinished text", "x\n  ", 1, 0, 1, 2, "1", true, true},
        {"CR only file", "a\rb\rc\r", 1, 0, 1, 1, "1", true, true},
        {"lone ^Z", "\x1a", 1, 0, 1, 1, "1", false, true},
    };
    for (const Case& c : cases) {
        for (std::size_t block : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(std::string(c.what) + ", block " + std::to_string(block));
            const Counted r = Count(c.bytes, {}, block);
            EXPECT_EQ(r.scan.LineCount, c.lines);
            EXPECT_EQ(r.scan.FFCount, c.ffs);
            EXPECT_EQ(r.count.PageCount, c.pages);
            EXPECT_EQ(r.scan.OverallWidth, c.width);
            EXPECT_EQ(r.count.PageText, c.pageText);
            EXPECT_EQ(r.scan.LineUnfinished, c.unfinished);
            EXPECT_EQ(r.count.Ragged, c.ragged);
        }
    }
}

TEST(CountEngine, CarriageReturnsPairOnFilePositions) {
    EXPECT_FALSE(Count("ab\r\ncd\r\n").scan.LoneCR);
    EXPECT_FALSE(Count("ab\r\fcd").scan.LoneCR);
    EXPECT_TRUE(Count("ab\rcd\n").scan.LoneCR);
    EXPECT_TRUE(Count("ab\r").scan.LoneCR);        // still pending at the end
    EXPECT_FALSE(Count("\r\n\r\n").scan.LoneCR);   // a CR in column 0 is ignored
    EXPECT_TRUE(Count("ab\r\r\n").scan.LoneCR);    // the pending CR is not next to the LF
    // The pair split over a block border is still a pair.
    for (std::size_t block = 1; block <= 5; ++block) EXPECT_FALSE(Count("abc\r\nx\r\n", {}, block).scan.LoneCR);
}

TEST(CountEngine, TabsWidthsAndMargins) {
    const Counted letterTabLetter = Count("a\tb\n");
    EXPECT_EQ(letterTabLetter.scan.OverallWidth, 11u);
    EXPECT_TRUE(letterTabLetter.scan.HasTabs);
    const Counted tabLetter = Count("\tb\n");
    EXPECT_EQ(tabLetter.scan.OverallWidth, 9u);
    EXPECT_EQ(tabLetter.scan.OverallMargin, 8u);
    EXPECT_EQ(Count("123456789\tx\n").scan.OverallWidth, 19u); // after 9 characters to 18
    RunState four;
    four.TabWidth = 4;
    EXPECT_EQ(Count("\tb\n", four).scan.OverallMargin, 4u);
    EXPECT_EQ(Count("   x\n  y\n").scan.OverallMargin, 2u);
    EXPECT_EQ(Count("   x\ny\n").scan.OverallMargin, 0u);
    EXPECT_EQ(Count("  \bx\n").scan.OverallMargin, 1u);  // backspace in the leading blanks
    EXPECT_EQ(Count("abc\b\b\n").scan.OverallWidth, 1u); // the column at the line end
    EXPECT_EQ(Count("ab\rabcd\n").scan.OverallWidth, 4u);
}

TEST(CountEngine, BlanksBeforeFormFeedLowerThePageMargin) {
    // Whitespace right before a form feed lowers the margin to its blank count ...
    const Counted blanks = Count("     x\n   \f", Verbose());
    ASSERT_EQ(blanks.records.size(), 1u);
    EXPECT_EQ(blanks.records[0].Margin, 3u);
    EXPECT_EQ(blanks.scan.OverallMargin, 3u);
    EXPECT_EQ(blanks.scan.LineCount, 1u); // blanks alone are no line
    // ... a blank line ended by a line feed does not.
    const Counted blankLine = Count("     x\n   \n\f", Verbose());
    EXPECT_EQ(blankLine.records[0].Margin, 5u);
}

TEST(CountEngine, CtrlZInsideTheTextButNotAtTheEnd) {
    EXPECT_EQ(Count("abc\n\x1a").scan.CtrlZCount, 0u);
    EXPECT_EQ(Count("ab\x1a" "c\n").scan.CtrlZCount, 1u);
    EXPECT_EQ(Count("\x1a\x1a").scan.CtrlZCount, 1u);
    EXPECT_FALSE(Count("abc\n\x1a").scan.LineUnfinished); // ^Z is no text
}

TEST(CountEngine, StartsWithFormFeed) {
    EXPECT_TRUE(Count("\fx\n").scan.StartsWithFF);
    EXPECT_TRUE(Count("  \r\t\b \fx\n").scan.StartsWithFF); // only blanks before it
    EXPECT_FALSE(Count(" \n\fx\n").scan.StartsWithFF);           // a line came first
    EXPECT_FALSE(Count("x\fy\n").scan.StartsWithFF);
    EXPECT_FALSE(Count("x\n\f").scan.StartsWithFF);
    EXPECT_FALSE(Count("\x1a\f").scan.StartsWithFF); // ^Z is not blank
}

TEST(CountEngine, HighBitsAnywhere) {
    EXPECT_TRUE(Count("\x82" "abc\n").scan.HasHiBits);
    EXPECT_TRUE(Count("abcdefghijklmnop\xe9q\n").scan.HasHiBits);
    EXPECT_TRUE(Count("  \xff").scan.HasHiBits);
    EXPECT_FALSE(Count("plain ascii text\n").scan.HasHiBits);
}

TEST(CountEngine, OverSizePageSplitsAndGivesARange) {
    RunState options;
    options.LinesPerPage = 66;
    const Counted r = Count(Lines(70) + "\f" + Lines(10) + "\f", options);
    EXPECT_TRUE(r.scan.OverSize);
    EXPECT_EQ(r.scan.Pages, 3u);           // 70 lines take 2 pages, then 1
    EXPECT_EQ(r.scan.LongestPageInFile, 70u);
    // Estimates 2 (form feeds), 3 (pages) and 80 / 66 + 1 = 2.
    EXPECT_EQ(r.count.PageText, "2? 3?");
    EXPECT_EQ(r.count.PageCount, 3u);
    ASSERT_EQ(r.records.size(), 1u); // not verbose: only the over-size page
    EXPECT_EQ(r.records[0].PageNumber, 1u);
    EXPECT_EQ(r.records[0].Lines, 70u);

    // An over-size last page (text after the last form feed) is split and recorded too.
    const Counted last = Count("x\n\f" + Lines(140), options);
    EXPECT_EQ(last.scan.Pages, 4u);
    ASSERT_EQ(last.records.size(), 1u);
    EXPECT_EQ(last.records[0].PageNumber, 2u);
    EXPECT_EQ(last.scan.LongestPageInFile, 1u); // the last page takes no part

    EXPECT_EQ(RangeOfEstimates(12, 15, 13).PageText, "12? 15?");
    EXPECT_EQ(RangeOfEstimates(4, 4, 4).PageText, "4");
}

TEST(CountEngine, VerboseRecordsEveryPage) {
    const Counted r = Count("a\n\fbb\n  c\n\fddd", Verbose());
    ASSERT_EQ(r.records.size(), 2u); // "ddd" has no line end: no line on page 3
    EXPECT_EQ(r.records[0].PageNumber, 1u);
    EXPECT_EQ(r.records[0].Lines, 1u);
    EXPECT_EQ(r.records[1].Lines, 2u);
    EXPECT_EQ(r.records[1].Width, 3u);
    EXPECT_EQ(r.records[1].Margin, 0u);
    const Counted empty = Count("\f\f", Verbose());
    EXPECT_EQ(empty.records[0].Margin, NoMargin);
}

TEST(CountEngine, StopPollEndsTheFeedAtALineFeed) {
    struct StopAtThird : StopPoll {
        int calls = 0;
        bool StopRequested() override { return ++calls == 3; }
    } poll;
    RunState options;
    PageRecords records;
    CountEngine engine(options, records, &poll);
    const std::string text = Lines(10, "ab", "\n");
    EXPECT_FALSE(engine.Feed(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    EXPECT_EQ(engine.State().LineCount, 2u);
}

// Generated large inputs: results must not depend on how the file is cut into blocks.
TEST(CountEngine, LargeGeneratedInputs) {
    // A line of several megabytes.
    const std::string longLine = std::string(5'000'000, 'x') + "\n";
    const Counted big = Count(longLine, {}, 32767);
    EXPECT_EQ(big.scan.OverallWidth, 5'000'000u);
    EXPECT_EQ(big.scan.LineCount, 1u);

    // 100,000 lines and more.
    const Counted many = Count(Lines(123'456, "a line of text"), {}, 32767);
    EXPECT_EQ(many.scan.LineCount, 123'456u);
    EXPECT_EQ(many.count.PageCount, (123'456u + 65) / 66);

    // 40,000 form feeds: counts beyond 16 bits do not wrap.
    std::string feeds;
    for (int i = 0; i < 40'000; ++i) feeds += "x\n\f";
    const Counted ff = Count(feeds, Verbose(), 32767);
    EXPECT_EQ(ff.scan.FFCount, 40'000u);
    EXPECT_EQ(ff.count.PageCount, 40'000u);
    ASSERT_EQ(ff.records.size(), 40'000u);
    EXPECT_EQ(ff.records.back().PageNumber, 40'000u);

    // NUL bytes are ordinary characters.
    const Counted nul = Count(std::string(1000, '\0') + "\n" + std::string(10, '\0'));
    EXPECT_EQ(nul.scan.OverallWidth, 1000u);
    EXPECT_TRUE(nul.scan.LineUnfinished);

    // CR-only text is one long line with lone CRs.
    const Counted crOnly = Count(Lines(5000, "line", "\r"), {}, 4096);
    EXPECT_EQ(crOnly.scan.LineCount, 1u);
    EXPECT_TRUE(crOnly.scan.LoneCR);
    EXPECT_EQ(crOnly.scan.OverallWidth, 4u);

    // A form feed far from the last line end still sees the text in between.
    const Counted far = Count("\n" + std::string(100'000, ' ') + "x" + std::string(1000, ' ') + "\f", {}, 512);
    EXPECT_EQ(far.scan.LineCount, 2u);
}

TEST(CountEngine, SameCountsForEveryBlockSize) {
    std::string mixed;
    for (int i = 0; i < 300; ++i) {
        mixed += std::string(static_cast<std::size_t>(i % 7), ' ');
        mixed += "line\t" + std::to_string(i);
        mixed += (i % 5 == 0) ? "\r" : "";
        mixed += (i % 11 == 0) ? "\f" : "\r\n";
        if (i % 13 == 0) mixed += "\x1a\xb3\b";
    }
    const Counted whole = Count(mixed, Verbose());
    for (std::size_t block : {1u, 2u, 7u, 8u, 9u, 64u, 1000u}) {
        const Counted r = Count(mixed, Verbose(), block);
        EXPECT_EQ(r.scan.LineCount, whole.scan.LineCount);
        EXPECT_EQ(r.scan.OverallWidth, whole.scan.OverallWidth);
        EXPECT_EQ(r.scan.OverallMargin, whole.scan.OverallMargin);
        EXPECT_EQ(r.scan.LoneCR, whole.scan.LoneCR);
        EXPECT_EQ(r.scan.CtrlZCount, whole.scan.CtrlZCount);
        EXPECT_EQ(r.scan.HasHiBits, whole.scan.HasHiBits);
        EXPECT_EQ(r.count.PageText, whole.count.PageText);
        EXPECT_EQ(r.records.size(), whole.records.size());
    }
}
