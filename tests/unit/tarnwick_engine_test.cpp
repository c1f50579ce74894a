// The splitting engine over text in memory: a generated document against a plain model of the
// split, pages far longer than the first page buffer, line-count paging for the whole file,
// the even file's closing blank page (none with /N), the built-in margin flag, a failing
// output, the stop key, and lines of every length across the reader's pieces.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tarnwick/split_engine.h"
#include "toolkit/textreader.h"

namespace {

using namespace tarnwick;

// Stands in for the output files and the keyboard. The engine gets it back as the hooks' context
// pointer, and the two limits let a test force a failure or a stop. A limit of -1 switches it off.
struct Outputs {
    std::string files[2];
    std::vector<std::size_t> pageSizes;
    int failAfter = -1; // pages accepted before a write fails
    int stopAfterPolls = -1;
    int polls = 0;
};

bool Write(void* context, int output, const std::uint8_t* bytes, std::size_t count) {
    auto& out = *static_cast<Outputs*>(context);
    // Tested before anything is stored, so a refused page leaves no trace in files or pageSizes.
    if (out.failAfter == 0) return false;
    if (out.failAfter > 0) --out.failAfter;
    // Outputs are numbered 1 and 2, the array from 0.
    out.files[output - 1].append(reinterpret_cast<const char*>(bytes), count);
    out.pageSizes.push_back(count);
    return true;
}

bool Stop(void* context) {
    auto& out = *static_cast<Outputs*>(context);
    // Polls are counted only when a limit is set. With a limit of 0 the first poll already asks
    // for a stop.
    return out.stopAfterPolls >= 0 && ++out.polls > out.stopAfterPolls;
}

// Runs the engine once over text in memory. The source is opened before SplitText and closed after
// it, while the local memory object is still alive. An empty text is never opened, and the engine
// is told so through the last argument.
SplitResult Split(const std::string& text, const SplitSettings& s, Outputs& out) {
    toolkit::MemoryText memory{text};
    const bool open = !text.empty() && toolkit::OpenTextSource(toolkit::MemorySource(memory), 0);
    EXPECT_TRUE(PageBuffer().Reserve(PageBufferSize));
    SplitHooks hooks;
    hooks.context = &out;
    hooks.writePage = Write;
    hooks.stopRequested = Stop;
    SplitResult result = SplitText(s, hooks, open);
    toolkit::CloseTextSource();
    return result;
}

// Basic settings that the tests then adjust. The three widths are set alike, and no reversal or
// margin is asked for.
SplitSettings Plain(int pageLength = 66) {
    SplitSettings s;
    s.PageLength = pageLength;
    s.PaperWidth = s.TextWidth = s.HeaderWidth = 80;
    return s;
}

// The split as the plain rules give it for a text of CR LF lines and form feeds: each line
// without trailing blanks, CR LF after it, each page closed by CR LF FF, pages alternating.
std::string Model(const std::string& text, int output) {
    std::vector<std::string> pages;
    std::string page;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\n\f", start);
        // A last line without a terminator runs to the end of the text. Setting start to end + 1
        // then ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        page += line;
        // A form feed closes the page without adding a line end, while a line feed, or the end of
        // the text, adds CR LF.
        if (end < text.size() && text[end] == '\f') {
            pages.push_back(page);
            page.clear();
        } else {
            page += "\r\n";
        }
        start = end + 1;
    }
    if (!page.empty()) pages.push_back(page);
    // An odd number of pages gets an empty one at the end, so both files hold equally many.
    if (pages.size() % 2 == 1) pages.push_back("");
    std::string file;
    // Output 1 takes pages 0, 2, 4 of the vector and output 2 takes 1, 3, 5.
    for (std::size_t i = output - 1; i < pages.size(); i += 2) {
        std::string p = pages[i];
        // Line ends at the foot of a page are dropped before the single CR LF FF is added, so
        // "a\r\n\r\n" comes out as "a\r\n\f" and an empty page as "\r\n\f".
        while (!p.empty() && (p.back() == '\n' || p.back() == '\r'))
            p.pop_back();
        file += p + "\r\n\f";
    }
    return file;
}

std::string GeneratedDocument(std::size_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    for (int n = 1; text.size() < bytes; ++n) {
        const int length = static_cast<int>(random() % 300); // some lines come in two pieces
        for (int i = 0; i < length; ++i)
            text += "abcdefgh ,."[random() % 11];
        // About one line in five gets trailing blanks, which the split has to remove.
        text += (random() % 5 == 0) ? "  \r\n" : "\r\n";
        // A form feed after each 60 lines stays below the 66 lines of Plain, so the document
        // counts as paged by its own form feeds.
        if (n % 60 == 0) text += '\f';
    }
    return text;
}

TEST(TarnwickEngine, AGeneratedDocumentSplitsAsThePlainRulesSay) {
    const std::string text = GeneratedDocument(3u << 20, 7);
    Outputs out;
    const SplitResult result = Split(text, Plain(), out);
    ASSERT_EQ(result.end, SplitEnd::Done);
    EXPECT_EQ(result.status, "Using FF's as found in the file.");
    EXPECT_EQ(result.pageCounts[0], result.pageCounts[1]);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
    EXPECT_TRUE(out.files[0] == Model(text, 1)) << "odd pages differ";
    EXPECT_TRUE(out.files[1] == Model(text, 2)) << "even pages differ";
}

TEST(TarnwickEngine, APageLongerThanTheFirstBufferIsWrittenWhole) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += std::string(70, 'a' + i % 26) + "\r\n";
    text += "\fshort\r\n";
    Outputs out;
    // The page length of 5000 is above the 2,000 lines, so only the form feed ends the first page.
    const SplitResult result = Split(text, Plain(5000), out);
    ASSERT_EQ(result.end, SplitEnd::Done);
    ASSERT_EQ(out.pageSizes.size(), 2u);
    EXPECT_EQ(out.pageSizes[0], 2000u * 72 + 1); // 2,000 lines with their CR LF, and the FF
    EXPECT_EQ(out.files[0], Model(text, 1));
    EXPECT_EQ(out.files[1], Model(text, 2));
}

TEST(TarnwickEngine, PagesByLineCountBreakForTheWholeFile) {
    std::string text;
    for (int i = 1; i <= 35; ++i)
        text += "line " + std::to_string(i) + (i == 20 ? "\f" : "\r\n");
    Outputs out;
    const SplitResult result = Split(text, Plain(10), out);
    ASSERT_EQ(result.end, SplitEnd::Done);
    EXPECT_EQ(result.status, "Inserting FF's every 10 lines");
    EXPECT_EQ(result.pageCounts[0], 2);
    EXPECT_EQ(result.pageCounts[1], 2);
    // Page 4 holds lines 31 to 35 (the form feed after line 20 dropped), page 2 lines 11 to 20.
    EXPECT_EQ(out.files[1].substr(0, 8), "line 11\r");
    EXPECT_NE(out.files[1].find("line 20\r\n\fline 31"), std::string::npos);
    EXPECT_EQ(out.files[1].substr(out.files[1].size() - 12), "\r\nline 35\r\n\f");
}

TEST(TarnwickEngine, ClosingBlankPageOnlyWhenSplitting) {
    // Three pages: split, the even file gets page 2 and a blank one. With NoSplit all three go to
    // output 1 and nothing is added.
    const std::string text = "1\f2\f3\r\n";
    Outputs split;
    EXPECT_EQ(Split(text, Plain(), split).pageCounts[1], 2);
    EXPECT_EQ(split.files[1], "2\r\n\f\r\n\f");
    SplitSettings s = Plain();
    s.NoSplit = true;
    Outputs one;
    const SplitResult result = Split(text, s, one);
    EXPECT_EQ(result.pageCounts[0], 3);
    EXPECT_EQ(one.files[0], "1\r\n\f2\r\n\f3\r\n\f");
    EXPECT_EQ(one.files[1], "");
}

// A self-paged page is filled with line ends up to the page length and carries no form feed. The
// line end after the form feed in the input opens no further page.
TEST(TarnwickEngine, SelfPagedPagesGetEveryBlankLineTheyNeed) {
    SplitSettings s = Plain(300);
    s.SelfPaged = true;
    Outputs out;
    const SplitResult result = Split("a\r\nb\f\r\n", s, out);
    ASSERT_EQ(result.end, SplitEnd::Done);
    EXPECT_EQ(result.pageCounts[0], 1);
    EXPECT_EQ(
        out.files[0], "a\r\nb" + std::string() + [] {
            std::string pad;
            // One of the 300 line ends already stands after "a", so 299 follow "b".
            for (int i = 0; i < 299; ++i)
                pad += "\r\n";
            return pad;
        }());
    std::string blank;
    for (int i = 0; i < 300; ++i)
        blank += "\r\n";
    EXPECT_EQ(out.files[1], blank);
}

TEST(TarnwickEngine, BuiltInMarginIsNoticedOnlyWhenReversing) {
    SplitSettings s = Plain();
    s.HeadersToReverse = 1;
    Outputs out;
    // The empty line does not count against the margin, and a tab counts as indentation like
    // blanks do.
    EXPECT_TRUE(Split("  a\r\n\tb\r\n\r\n  c\r\n", s, out).builtInMargin);
    EXPECT_FALSE(Split("  a\r\nb\r\n", s, out).builtInMargin);
    EXPECT_FALSE(Split("  a\r\n", Plain(), out).builtInMargin);
}

TEST(TarnwickEngine, AFailingOutputAndTheStopKey) {
    Outputs failing;
    // The first page is accepted and the second refused, so only page 1 reaches the odd file.
    failing.failAfter = 1;
    SplitResult result = Split("1\f2\f3\r\n", Plain(), failing);
    EXPECT_EQ(result.end, SplitEnd::Failed);
    EXPECT_EQ(result.lines.upper, "Help!  Can't write");
    EXPECT_EQ(failing.files[0], "1\r\n\f");

    Outputs stopped;
    stopped.stopAfterPolls = 0;
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "x\f";
    result = Split(text, Plain(), stopped);
    EXPECT_EQ(result.end, SplitEnd::Stopped);
    EXPECT_EQ(result.lines.upper, "You said stop.");
    // Only an early end is required, as the test does not fix how often the engine polls between
    // pages.
    EXPECT_LT(result.pageCounts[0] + result.pageCounts[1], 1000);
}

TEST(TarnwickEngine, LinesOfAnyLengthAcrossPieces) {
    // The lengths lie on and next to 250 and 500, and the last is far longer. Each line must come
    // out joined, with no break inside it.
    for (std::size_t length : {0u, 1u, 249u, 250u, 251u, 500u, 501u, 100000u}) {
        const std::string text = std::string(length, 'q') + "\r\nz\r\n";
        Outputs out;
        ASSERT_EQ(Split(text, Plain(), out).end, SplitEnd::Done) << length;
        EXPECT_EQ(out.files[0], std::string(length, 'q') + "\r\nz\r\n\f") << length;
    }
}

} // namespace
