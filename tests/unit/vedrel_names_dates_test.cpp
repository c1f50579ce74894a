// Names and dates: the short name of an input file, the proposed output name, list-file lines,
// and the four date and time texts.
#include "vedrel/file_dates.h"
#include "vedrel/file_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "vedrel_text_support.h"

using namespace vedrel;
using namespace vedrel_test;

namespace {

using NamesDates = VedrelText;

// The path goes first, up to the last backslash, slash or colon; then blanks are trimmed and the
// rest is put in capitals. The name keeps 20 characters and the extension, which starts at the
// first dot, keeps 3, so "name.with.dots" gives "NAME.WIT". A path that ends in a separator leaves
// an empty name.
TEST(VedrelNames, ShortName) {
    const struct {
        const char *name, *expected;
    } cases[] = {
        {"C:\\DOCS\\REPORT.TEXT", "REPORT.TEX"},
        {"a:notes.txt", "NOTES.TXT"},
        {"notes/ch1.txt", "CH1.TXT"},
        {" spaced.txt ", "SPACED.TXT"},
        {"name.with.dots", "NAME.WIT"},
        {"averyveryverylongname_without_dot", "AVERYVERYVERYLONGNAM"},
        {"C:\\DIR\\", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortName(c.name), c.expected) << c.name;
}

// A number at the end of the extension counts on by one, padded to three digits; other extensions
// become 001. Just three characters of the extension are read, so "X.1234" counts from 123 to 124,
// and 999 wraps to 000. A dot in a directory name starts no extension: the path stays as it is and
// ".001" is added.
TEST(VedrelNames, DefaultOutputNameAndNextExtension) {
    const struct {
        const char *input, *expected;
    } names[] = {
        {"CHAPTER.003", "CHAPTER.004"},
        {"REPORT.TXT", "REPORT.001"},
        {"README", "README.001"},
        {"REPORT.", "REPORT.001"},
        {"X.999", "X.000"},
        {"X.9", "X.010"},
        {"X.0", "X.001"},
        {"A.1BC", "A.001"},
        {"REPORT.TEXT", "REPORT.001"},
        {"X.1234", "X.124"},
        {"..\\DOCS\\REPORT.TXT", "..\\DOCS\\REPORT.001"},
        {"C:\\MY.DIR\\NOTES", "C:\\MY.DIR\\NOTES.001"},
        {"./CH1.002", "./CH1.003"},
    };
    for (const auto& c : names)
        EXPECT_EQ(DefaultOutputName(c.input), c.expected) << c.input;
    // "A12" ends in a number, so 12 becomes 013, while "1A" ends in a letter and starts at 001.
    const struct {
        const char *extension, *expected;
    } extensions[] = {
        {"TXT", "001"}, {"001", "002"}, {"9", "010"},  {"999", "000"}, {"A12", "013"},
        {"", "001"},    {"0", "001"},   {"1A", "001"}, {"099", "100"},
    };
    for (const auto& c : extensions)
        EXPECT_EQ(NextExtension(c.extension), c.expected) << c.extension;
}

TEST(VedrelNames, ListLines) {
    // Blanks and tabs at both ends are dropped, then the first space parts the file from its
    // title. A tab inside does not part them, and double spaces within a title stay.
    const struct {
        const char *line, *fileSpec, *title;
        bool hasTitle;
    } cases[] = {
        {"CH1.TXT Introduction", "CH1.TXT", "Introduction", true},
        {"  CH2.TXT   Methods and  results \t", "CH2.TXT", "Methods and  results", true},
        {"\tCH3.TXT\t", "CH3.TXT", "", false},
        {"", "", "", false},
        {" \t ", "", "", false},
        {"A\tB", "A\tB", "", false},
        {"C:\\DOCS\\CH?.TXT The rest", "C:\\DOCS\\CH?.TXT", "The rest", true},
    };
    for (const auto& c : cases) {
        const ListLine split = SplitListLine(c.line);
        EXPECT_EQ(split.FileSpec, c.fileSpec) << c.line;
        EXPECT_EQ(split.Title, c.title) << c.line;
        EXPECT_EQ(split.HasTitle, c.hasTitle) << c.line;
    }
    // A title is cut at 80 characters.
    EXPECT_EQ(SplitListLine("X.TXT " + std::string(100, 't')).Title, std::string(80, 't'));
}

TEST(VedrelDates, FileDateAndTime) {
    // A month outside 1 to 12 has no name, so the text begins with the space that would have
    // followed it.
    const struct {
        int year, month, day;
        const char* expected;
    } dates[] = {
        {1994, 9, 30, "Sept. 30, 1994"}, {1994, 3, 7, "March 7, 1994"},
        {2026, 12, 24, "Dec. 24, 2026"}, {1980, 1, 1, "Jan. 1, 1980"},
        {1994, 13, 1, " 1, 1994"},       {0, 0, 0, " 0, 0"},
        {2107, 9, 30, "Sept. 30, 2107"}, {1999, 6, 15, "June 15, 1999"},
    };
    for (const auto& c : dates)
        EXPECT_EQ(FileDateText(c.year, c.month, c.day), c.expected) << c.expected;
    // Seconds from 30 up round to the next minute, and the carry can change the half of the day:
    // 11:59:30 becomes "12:00 pm".
    const struct {
        int hour, minute, second;
        const char* expected;
    } times[] = {
        {12, 0, 0, "12:00 pm"},   {0, 0, 0, "12:00 am"},    {9, 5, 0, "9:05 am"},
        {12, 30, 0, "12:30 pm"},  {13, 4, 28, "1:04 pm"},   {13, 4, 30, "1:05 pm"},
        {11, 59, 30, "12:00 pm"}, {23, 59, 58, "12:00 am"}, {0, 30, 0, "12:30 am"},
        {23, 10, 0, "11:10 pm"},
    };
    for (const auto& c : times)
        EXPECT_EQ(FileTimeText(c.hour, c.minute, c.second), c.expected) << c.expected;
}

TEST(VedrelDates, RunDateAndTime) {
    const struct {
        int year, month, day;
        const char* expected;
    } dates[] = {
        {2026, 12, 24, "12/24/26"},
        {2005, 1, 5, "1/5/05"},
        {1994, 12, 5, "12/5/94"},
        {2000, 2, 29, "2/29/00"},
    };
    for (const auto& c : dates)
        EXPECT_EQ(RunDateText(c.year, c.month, c.day), c.expected) << c.expected;
    // The run time uses a 24-hour clock and rounds from 29.50 seconds up, so hundredths can decide
    // the minute; 23:59:30 wraps to "0:00".
    const struct {
        int hour, minute, second, hundredths;
        const char* expected;
    } times[] = {
        {9, 5, 0, 0, "9:05"},    {17, 45, 0, 0, "17:45"}, {9, 5, 29, 49, "9:05"},
        {9, 5, 29, 50, "9:06"},  {23, 59, 30, 0, "0:00"}, {0, 0, 0, 0, "0:00"},
        {12, 9, 45, 0, "12:10"},
    };
    for (const auto& c : times)
        EXPECT_EQ(RunTimeText(c.hour, c.minute, c.second, c.hundredths), c.expected) << c.expected;
}

TEST_F(NamesDates, SetFileDatesReadsTheStampAndTheClock) {
    Write("noon.txt", "text\r\n");
    std::tm noon{};
    // tm counts years from 1900 and months from 0, so 2 is March.
    noon.tm_year = 1994 - 1900;
    noon.tm_mon = 2;
    noon.tm_mday = 7;
    noon.tm_hour = 12;
    // With -1, mktime works out itself whether summer time applies, so the stamp is noon in the
    // machine's own zone.
    noon.tm_isdst = -1;
    const auto stamp = std::chrono::system_clock::from_time_t(std::mktime(&noon));
    std::filesystem::last_write_time("noon.txt", std::chrono::file_clock::from_sys(stamp));
    // The name is given in capitals though the file was written in small letters; the lookup has
    // to find it all the same.
    SetFileDates("NOON.TXT");
    EXPECT_EQ(subst.FileDate, "March 7, 1994");
    EXPECT_EQ(subst.FileTime, "12:00 pm");
    // The run texts come from the clock, so only their shape can be checked.
    EXPECT_FALSE(subst.RunDate.empty());
    EXPECT_NE(subst.RunTime.find(':'), std::string::npos);

    // A missing file replaces the earlier texts with those of an all-zero date and time.
    SetFileDates("MISSING.TXT");
    EXPECT_EQ(subst.FileDate, " 0, 0");
    EXPECT_EQ(subst.FileTime, "12:00 am");
}

} // namespace
