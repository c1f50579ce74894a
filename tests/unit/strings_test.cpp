/*
 * Checks the small string helpers at their edges: numbers wider than their field stay whole,
 * padding never shortens, and upper-casing leaves a byte above 127 as it is.
 */
#include "toolkit/strings.h"

#include <gtest/gtest.h>

using namespace toolkit;

TEST(Strings, NumTextAlignsRight) {
    EXPECT_EQ(NumText(7, 3), "  7");
    EXPECT_EQ(NumText(7, 1), "7");
    EXPECT_EQ(NumText(123456, 3), "123456");
    EXPECT_EQ(NumText(-5, 4), "  -5");
}

TEST(Strings, PadTrimUpperHex) {
    std::string s = "ab";
    PadTo(s, 5);
    EXPECT_EQ(s, "ab   ");
    PadTo(s, 2);
    EXPECT_EQ(s, "ab   ");
    EXPECT_EQ(TrimSet("    "), "");
    EXPECT_EQ(TrimSet("  x y "), "x y");
    EXPECT_EQ(TrimSet("--x-", "-"), "x");
    EXPECT_EQ(UpperCase("a.Z\x82z"), "A.Z\x82Z");
    EXPECT_EQ(HexByte(0x0A), "0A");
    EXPECT_EQ(HexByte(0xFF), "FF");
}
