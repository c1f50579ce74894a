/*
 * Checks the search for a marker in a block of bytes, then the patching of a file just behind such
 * a marker. MarkerSearch is compared with fixed cases and with the standard string search. The
 * ReplaceAfterMarker tests write a file, patch it and compare the whole content with a copy
 * changed in memory, so a stray write anywhere would show. They rely on the fixture having made
 * its directory current, because the names passed are relative.
 */
#include "toolkit/replace_after_marker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "services_temp_dir.h"

using namespace toolkit;

namespace {

std::optional<std::size_t> Find(std::string_view marker, std::string_view text) {
    return MarkerSearch(marker).FindIn(reinterpret_cast<const std::uint8_t*>(text.data()),
                                       text.size());
}

} // namespace

TEST(ServicesMarkerSearch, FindsTheFirstOccurrence) {
    struct Case {
        const char *marker, *text;
        std::optional<std::size_t> at;
    };
    const Case cases[] = {
        {"COLORS:", "COLORS:abcd", 0},
        {"COLORS:", "xxCOLORS:abCOLORS:", 2},
        {"COLORS:", "xxxxCOLORS:", 4},
        {"COLORS:", "COLORS", std::nullopt},
        {"COLORS:", "COLOR:S:COLORS", std::nullopt},
        {"ab", "a", std::nullopt},
        {"BAAA", "xBAAA", 1}, // the last byte recurs in the marker
        {"ABAB", "AABAB", 1},
        {"A", "xyzA", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.marker, c.text), c.at) << c.marker << " in " << c.text;
}

// The marker has 1 to 5 letters from A and B, the text 0 to 23 letters from A, B and C. So few
// letters make near misses and overlapping repeats frequent, and C never matches. The fixed seed
// gives the same rounds on each run.
TEST(ServicesMarkerSearch, AgreesWithPlainSearchOnSmallAlphabets) {
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string marker(1 + random() % 5, 'A'), text(random() % 24, 'A');
        for (char& c : marker)
            c = char('A' + random() % 2);
        for (char& c : text)
            c = char('A' + random() % 3);
        const std::size_t at = std::string_view(text).find(marker);
        // The standard search reports a miss as npos, which has to become an empty optional before
        // the two can be compared.
        const std::optional<std::size_t> expected =
            at == std::string_view::npos ? std::nullopt : std::optional(at);
        ASSERT_EQ(Find(marker, text), expected) << marker << " in " << text;
    }
}

class ServicesReplaceAfterMarker : public ServicesTempDir {};

TEST_F(ServicesReplaceAfterMarker, FindsTheMarkerAcrossWindows) {
    const std::string replacement = "\x01\x02\x03\x04";
    // Windows of 32768 overlapping by marker + replacement (11 bytes): they start at 0, 32757,
    // 65514 and 98271.
    const std::size_t positions[] = {0,     32757, 32760, 32761, 32765,
                                     32768, 65510, 65512, 65520, 99989};
    // The positions sit around the window borders. At 32757 marker and replacement end exactly at
    // 32768, at 32761 only the marker still fits the first window, and at 32765 the marker itself
    // is split. 99989 is the last place where all 11 bytes fit into 100000.
    for (const std::size_t position : positions) {
        std::string bytes(100000, 'x');
        bytes.replace(position, 7, "COLORS:");
        Write("prog.exe", bytes);
        ASSERT_TRUE(ReplaceAfterMarker("prog.exe", 0, "COLORS:", replacement, 0)) << position;
        bytes.replace(position + 7, 4, replacement);
        EXPECT_EQ(Read("prog.exe"), bytes) << position;
    }
}

TEST_F(ServicesReplaceAfterMarker, ChangesOnlyAfterTheFirstOccurrenceFromStart) {
    // The first marker is at 50, so its data starts at 52. The second is at 50 + 6 + 50 = 106,
    // with data at 108.
    std::string bytes = std::string(50, '.') + "MK1234" + std::string(50, '.') + "MK5678..";
    Write("two.bin", bytes);
    ASSERT_TRUE(ReplaceAfterMarker("two.bin", 0, "MK", "ab", 0));
    std::string expected = bytes;
    // Only as many bytes as the replacement has are overwritten: "1234" becomes "ab34" and the
    // file keeps its length.
    expected.replace(52, 2, "ab");
    EXPECT_EQ(Read("two.bin"), expected);
    // From an offset past the first occurrence, the second one is taken.
    ASSERT_TRUE(ReplaceAfterMarker("two.bin", 53, "MK", "cd", 0));
    expected.replace(108, 2, "cd");
    EXPECT_EQ(Read("two.bin"), expected);
}

// Covers a missing file, an empty one, an absent marker, an empty marker, a start beyond the end
// and a replacement that would run past the end. Each must return false, leave the content alone
// and create no file.
TEST_F(ServicesReplaceAfterMarker, FailuresChangeNothing) {
    Write("empty.bin", "");
    Write("plain.bin", "no marker in here");
    Write("tail.bin", "data COLORS:ab"); // two bytes left for four
    EXPECT_FALSE(ReplaceAfterMarker("missing.bin", 0, "COLORS:", "1234", 0));
    EXPECT_FALSE(ReplaceAfterMarker("empty.bin", 0, "COLORS:", "1234", 0));
    EXPECT_FALSE(ReplaceAfterMarker("plain.bin", 0, "COLORS:", "1234", 0));
    EXPECT_FALSE(ReplaceAfterMarker("plain.bin", 0, "", "1234", 0));
    EXPECT_FALSE(ReplaceAfterMarker("plain.bin", 500, "marker", "1234", 0));
    EXPECT_FALSE(ReplaceAfterMarker("tail.bin", 0, "COLORS:", "1234", 0));
    EXPECT_EQ(Read("empty.bin"), "");
    EXPECT_EQ(Read("plain.bin"), "no marker in here");
    EXPECT_EQ(Read("tail.bin"), "data COLORS:ab");
    EXPECT_FALSE(std::filesystem::exists(Dir() / "missing.bin"));
}

TEST_F(ServicesReplaceAfterMarker, RefusesNamesLongerThanForty) {
    const std::string longName = std::string(37, 'n') + ".bin"; // 41 characters
    Write(longName, "COLORS:1234");
    // A second file bears the first 40 characters of the long name, so cutting the name instead of
    // refusing it would show as a change here.
    Write(longName.substr(0, 40), "COLORS:1234");
    EXPECT_FALSE(ReplaceAfterMarker(longName, 0, "COLORS:", "abcd", 0));
    EXPECT_EQ(Read(longName), "COLORS:1234");
    EXPECT_EQ(Read(longName.substr(0, 40)), "COLORS:1234");
}

TEST_F(ServicesReplaceAfterMarker, RewritesARunningExecutable) {
    // Korvan rewrites its own executable while it runs, which Linux refuses to open for writing.
    std::string image = Read("/bin/sleep");
    ASSERT_FALSE(image.empty());
    // Bytes after the end of the program image do not keep it from running, so the marker and its
    // data can simply be appended.
    image += "COLORS:1234";
    Write("busy", image);
    // Write creates an ordinary file, which needs the execute permission before the shell can
    // start it.
    std::filesystem::permissions(Dir() / "busy", std::filesystem::perms::owner_all);
    // The program runs on in the background for 2 seconds while the shell returns after 0.3, so
    // the patch below falls within its run.
    ASSERT_EQ(std::system("./busy 2 & sleep 0.3"), 0);
    ASSERT_TRUE(ReplaceAfterMarker("busy", 0, "COLORS:", "abcd", 0));
    image.replace(image.size() - 4, 4, "abcd");
    EXPECT_EQ(Read("busy"), image);
    // The execute permission has to survive the rewriting.
    EXPECT_EQ(std::filesystem::status(Dir() / "busy").permissions() &
                  std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);
}

// PLATEN_HEAP sets the window size here. With 1000 bytes and an overlap of 7 + 4 = 11, the second
// window starts at 989 and holds the marker at 995 whole.
TEST_F(ServicesReplaceAfterMarker, WindowsShrinkToTheLargestFreeBlock) {
    std::string bytes(10000, 'x');
    bytes.replace(995, 7, "COLORS:"); // across the border of the first 1000-byte window
    bytes.replace(7000, 7, "COLORS:");
    Write("small.bin", bytes);
    setenv("PLATEN_HEAP", "1000", 1);
    EXPECT_TRUE(ReplaceAfterMarker("small.bin", 0, "COLORS:", "abcd", 0));
    EXPECT_TRUE(ReplaceAfterMarker("small.bin", 1010, "COLORS:", "efgh", 0));
    setenv("PLATEN_HEAP", "11", 1); // no bigger than the overlap: the windows would not move
    EXPECT_FALSE(ReplaceAfterMarker("small.bin", 0, "COLORS:", "ijkl", 0));
    // The variable belongs to the process, so it is removed before other tests run.
    unsetenv("PLATEN_HEAP");
    bytes.replace(1002, 4, "abcd");
    bytes.replace(7007, 4, "efgh");
    EXPECT_EQ(Read("small.bin"), bytes);
}
