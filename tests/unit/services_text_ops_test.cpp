/*
 * Checks the text helpers against tables of input and expected output. ExpandTabs, ReplaceAll and
 * NormalizePointer change an argument in place, so each case works on its own copy and checks that
 * copy after the call.
 */
#include "toolkit/text_ops.h"

#include <gtest/gtest.h>

using namespace toolkit;

TEST(ServicesTextOps, ExpandTabs) {
    struct Case {
        const char* in;
        int width, column;
        const char* out;
        int columnAfter;
    };
    // Columns count from 1. In "a\tb" the tab stands in column 2 and fills up to column 9 with 7
    // blanks, and b moves the column to 10. A carriage return sets the column back to 1, so the
    // tab after it is worth a full width.
    const Case cases[] = {
        {"a\tb", 8, 1, "a       b", 10},
        {"\t", 8, 1, "        ", 9},
        {"abcdefgh\tx", 8, 1, "abcdefgh        x", 18},
        {"\tx", 8, 5, "    x", 10}, // a piece that starts at column 5
        {"ab\r\tc", 4, 1, "ab\r    c", 6},
        {"x\ty", 1, 1, "x y", 4},
        {"x\ty", 0, 1, "x y", 4}, // no width counts as 1
        {"", 8, 7, "", 7},
    };
    for (const Case& c : cases) {
        int column = c.column;
        EXPECT_EQ(ExpandTabs(c.in, c.width, column), c.out) << c.in;
        EXPECT_EQ(column, c.columnAfter) << c.in;
    }
    // Nothing is lost when the expansion passes 255 characters.
    int column = 1;
    EXPECT_EQ(ExpandTabs(std::string(40, '\t'), 8, column).size(), 320u);
    EXPECT_EQ(column, 321);
}

TEST(ServicesTextOps, ReplaceAll) {
    struct Case {
        const char *find, *with, *in, *out;
    };
    const Case cases[] = {
        {"#", "12", "page # of #", "page 12 of 12"},
        {"ab", "", "abcabc", "cc"},
        {"a", "aa", "banana", "baanaanaa"}, // the inserted text is not searched again
        {"x", "y", "none", "none"},
        {"", "new", "old", "new"},
        {"aa", "a", "aaaa", "aa"},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        ReplaceAll(c.find, c.with, s);
        EXPECT_EQ(s, c.out) << c.find << " -> " << c.with;
    }
    std::string s(200, '*');
    ReplaceAll("*", "ab", s);
    // Unlimited, 200 stars would become 400 characters. The 128 pairs make 256, and cutting to 255
    // leaves a lone "a" at the end.
    std::string expected;
    for (int i = 0; i < 128; ++i)
        expected += "ab";
    expected.resize(255); // the growing text stays within 255 characters
    EXPECT_EQ(s, expected);
    std::string cut = "$";
    // A replacement text is itself cut to 80 characters.
    ReplaceAll("$", std::string(100, 'r'), cut);
    EXPECT_EQ(cut, std::string(80, 'r'));
}

TEST(ServicesTextOps, HexWordAndPointers) {
    EXPECT_EQ(HexWord(0x3584), "3584");
    EXPECT_EQ(HexWord(13700), "3584");
    EXPECT_EQ(HexWord(0x00AF), "00AF");
    EXPECT_EQ(PointerText({0xB800, 0x0010}), "B800:0010");
    struct Case {
        FarPointer in, out;
    };
    // Whole 16-byte steps move from the offset into the segment, leaving 0 to 15. For 1234:FFFF
    // that is 1234 + 0FFF = 2233 with F left over.
    const Case cases[] = {
        {{0x1000, 0x0000}, {0x1000, 0x0000}}, {{0x1000, 0x000F}, {0x1000, 0x000F}},
        {{0x1000, 0x0010}, {0x1001, 0x0000}}, {{0x1234, 0xFFFF}, {0x2233, 0x000F}},
        {{0xFFFF, 0x0020}, {0x0001, 0x0000}}, // the segment wraps at 16 bits
    };
    for (const Case& c : cases) {
        FarPointer p = c.in;
        NormalizePointer(p);
        EXPECT_EQ(p, c.out) << PointerText(c.in);
    }
}

TEST(ServicesTextOps, SpaceRun) {
    // The run is as long as the second number minus the first, empty when that is not positive,
    // and at most 255.
    EXPECT_EQ(SpaceRun(3, 7), "    ");
    EXPECT_EQ(SpaceRun(7, 7), "");
    EXPECT_EQ(SpaceRun(9, 2), "");
    EXPECT_EQ(SpaceRun(0, 1000).size(), 255u);
}
