// The page engine over texts in memory: page layouts, long lines and their pieces, margins
// and overprinted parts, pages shorter than their header, and bad input of every kind.
#include <gtest/gtest.h>

#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "toolkit/textreader.h"
#include "vedrel/header_file.h"
#include "vedrel/header_model.h"
#include "vedrel/output_file.h"
#include "vedrel/page_engine.h"
#include "vedrel/setup_header.h"
#include "vedrel/text_lines.h"
#include "vedrel/vedrel_state.h"

namespace {

using namespace vedrel;

// A header file applied as at the start of a file, then the text made into pages.
std::string Paginate(std::string_view text, std::string_view headerFile = "",
                     bool defaultFooter = false) {
    ResetVedrelState();
    headerMode = HeaderMode::HeaderFromFile;
    if (!headerFile.empty()) {
        TextLines lines;
        toolkit::MemoryText bytes{headerFile};
        OpenTextLines(lines, toolkit::MemorySource(bytes));
        ReadHeaderText(lines);
    }
    if (defaultFooter) InstallDefaultFooter();
    engine.HeaderLines = CountLines(HeaderBlock, 0);
    engine.FooterLines = CountLines(FooterBlock, 0);
    std::string out;
    OutputToMemory(&out);
    toolkit::MemoryText source{text};
    EXPECT_TRUE(toolkit::OpenTextSource(toolkit::MemorySource(source), 255));
    MakePages(nullptr);
    toolkit::CloseTextSource();
    OutputToMemory(nullptr);
    return out;
}

std::size_t Count(std::string_view s, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

// A footer line with n centred at the width of 79.
std::string CentredNumber(int n) {
    const std::string number = std::to_string(n);
    return std::string((79 - number.size()) / 2, ' ') + number + "\r\n\f";
}

std::string Lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "Line " + std::to_string(i) + "\r\n";
    return text;
}

TEST(VedrelPageEngine, ShortTextWithTheDefaultFooterIsOneFullPage) {
    const std::string out = Paginate("Hello\r\n", "", true);
    std::string expected = "\r\n\r\nHello\r\n";
    for (int i = 0; i < 58; ++i)
        expected += "\r\n"; // filler up to 63 - 3, then the footer's empty line
    expected += "\r\n\r\n" + std::string(36, ' ') + "-- 1 --\r\n\f";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(Count(out, "\r\n"), 64u);
}

TEST(VedrelPageEngine, LongLinesComeOutWholeWithOneMargin) {
    struct Case {
        std::size_t length;
        const char* why;
    };
    for (const Case c :
         {Case{249, "one piece"}, Case{250, "an empty last piece"}, Case{251, "two pieces"},
          Case{600, "three pieces"}, Case{1000000, "a megabyte"}}) {
        SCOPED_TRACE(c.why);
        std::string line;
        for (std::size_t i = 0; i < c.length; ++i)
            line += static_cast<char>('a' + i % 26);
        const std::string out = Paginate(line + "\r\nnext\r\n", "{.HM3}{.HPL10}");
        EXPECT_EQ(out, "   \r\n   \r\n   " + line + "\r\n   next\r\n\f");
    }
}

TEST(VedrelPageEngine, TheEmptyEndOfALongLineAtThePageBreakEndsTheLine) {
    // PL 5 without a footer: top, empty line, then three text lines on each page.
    const std::string a250(250, 'a');
    const std::string out = Paginate("one\r\ntwo\r\n" + a250 + "\r\nfour\r\n", "{.HPL5}");
    EXPECT_EQ(out, "\r\n\r\none\r\ntwo\r\n" + a250 + "\r\n\f\r\n\r\nfour\r\n\f");
}

TEST(VedrelPageEngine, LoneCarriageReturnsStartAgainAtTheMargin) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"under\r____\r\n", "  under\r  ____\r\n"},
        {"a\r\rb\r\n", "  a\r  b\r\n"},
        {"\rlead\r\n", "  lead\r\n"},
        {"end\r \r\n", "  end\r\n"}, // trailing CR and spaces go from a whole line
    };
    for (const Case& c : cases) {
        const std::string out = Paginate(c.text + "x\r\n", "{.HM2}");
        EXPECT_EQ(out, "  \r\n  \r\n" + c.expected + "  x\r\n\f") << c.text;
    }
}

TEST(VedrelPageEngine, APageShorterThanItsHeaderAndFooterStillMovesOn) {
    const std::string header = "{.HPL2}{.H1L:a}{.H2L:b}{.H3L:c}{.F1L:f}{.F2L:g}{.H@@none}";
    const std::string out = Paginate(Lines(50), header);
    EXPECT_EQ(Count(out, "\f"), 50u); // one text line a page
    for (int i = 1; i <= 50; ++i)
        EXPECT_EQ(Count(out, "Line " + std::to_string(i) + "\r\n"), 1u);
}

TEST(VedrelPageEngine, FormFeedRunsGiveBarePagesAndEndOnce) {
    const std::string feeds(10000, '\f');
    const std::string out = Paginate(feeds + "text\r\n" + feeds, "{.F1C:#}");
    // Each form feed before the text makes a bare page; the text's page gets its footer.
    EXPECT_EQ(Count(out, "text\r\n"), 1u);
    EXPECT_EQ(out.substr(0, 10000), feeds);
    EXPECT_NE(out.find(CentredNumber(10001)), std::string::npos);
    EXPECT_EQ(out.back(), '\f');
}

TEST(VedrelPageEngine, AnyBytesComeThroughAndEveryLineOnce) {
    // NUL bytes, high bytes, CR-only line ends and a missing last line end.
    std::string text;
    for (int i = 0; i < 256; ++i)
        if (i != '\n' && i != '\r' && i != '\f' && i != 0x1A && i != '\t' && i != ' ')
            text += static_cast<char>(i);
    const std::string out = Paginate(text + "\r\nalpha\rbeta\rgamma", "{.HPL4}");
    EXPECT_NE(out.find(text + "\r\n"), std::string::npos);
    EXPECT_NE(out.find("alpha\rbeta\rgamma\r\n\f"), std::string::npos);
}

TEST(VedrelPageEngine, ALargeTextGivesFullPagesWithRunningNumbers) {
    const int lines = 200000;
    const std::string out = Paginate(Lines(lines), "{.H1L:Head}{.H1R:#}{.F1C:#}");
    // Top, head, empty and 59 text lines make 62; the footer's empty line and the footer follow.
    const int pages = (lines + 58) / 59;
    EXPECT_EQ(Count(out, "\f"), static_cast<std::size_t>(pages));
    EXPECT_NE(out.find(CentredNumber(pages)), std::string::npos);
    EXPECT_EQ(Count(out, "Line 1234\r\n"), 1u);
}

} // namespace

namespace {

// The file's own date and time in a header, through SetupHeader as a run makes it: the stamp
// set on a real file (in UTC, so the test does not depend on the machine's zone).
TEST(VedrelPageEngine, FileDateAndTimeInTheHeader) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vedrel_dates_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string text = (dir / "ch1.txt").string(), head = (dir / "d.hdr").string();
    std::ofstream(text, std::ios::binary) << "Text\r\n";
    std::ofstream(head, std::ios::binary) << "{.H1L:.Fd}{.H1R:.Ft}\r\n";
    struct Stamp {
        std::int64_t seconds;
        const char *date, *time;
    };
    // 30 Sep 1994 12:00:00, 7 Mar 1994 09:04:40 (the seconds round the minute up).
    for (const Stamp& stamp : {Stamp{780926400, "Sept. 30, 1994", "12:00 pm"},
                               Stamp{763031080, "March 7, 1994", "9:05 am"}}) {
        const ::utimbuf times{static_cast<time_t>(stamp.seconds),
                              static_cast<time_t>(stamp.seconds)};
        ASSERT_EQ(::utime(text.c_str(), &times), 0);
        ResetVedrelState();
        options.BatchMode = true;
        subst.HeaderCaption = head;
        SetupHeader(text);
        std::string out;
        OutputToMemory(&out);
        toolkit::MemoryText source{"Text\r\n"};
        ASSERT_TRUE(toolkit::OpenTextSource(toolkit::MemorySource(source), 255));
        MakePages(nullptr);
        toolkit::CloseTextSource();
        OutputToMemory(nullptr);
        const std::string date(stamp.date), time(stamp.time);
        EXPECT_EQ(out.substr(0, 2 + 79 + 2),
                  "\r\n" + date + std::string(79 - date.size() - time.size(), ' ') + time + "\r\n");
    }
    ResetVedrelState();
    std::filesystem::remove_all(dir);
}

} // namespace
