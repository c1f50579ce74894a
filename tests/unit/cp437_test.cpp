// Code page 437 to Unicode and back, and UTF-8.
#include <gtest/gtest.h>

#include <set>

#include "platform/cp437.h"

namespace {

using namespace platform;

// Each byte has two mappings. For control bytes they differ: 0x0A as text stays U+000A, but as a
// glyph it is U+25D9. For the sampled bytes from 0x80 up they agree.
TEST(Cp437, KnownCharacters) {
    struct Case {
        std::uint8_t byte;
        char32_t text, glyph;
    };
    const Case cases[] = {
        {0x00, 0x0000, 0x0020}, {0x01, 0x0001, 0x263A}, {0x0A, 0x000A, 0x25D9},
        {0x1B, 0x001B, 0x2190}, {0x41, 0x0041, 0x0041}, {0x7F, 0x007F, 0x2302},
        {0x80, 0x00C7, 0x00C7}, {0xB3, 0x2502, 0x2502}, {0xC9, 0x2554, 0x2554},
        {0xCD, 0x2550, 0x2550}, {0xDB, 0x2588, 0x2588}, {0xE1, 0x00DF, 0x00DF},
        {0xF7, 0x2248, 0x2248}, {0xFE, 0x25A0, 0x25A0}, {0xFF, 0x00A0, 0x00A0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp437ToUnicode(c.byte), c.text) << int(c.byte);
        EXPECT_EQ(Cp437GlyphToUnicode(c.byte), c.glyph) << int(c.byte);
    }
}

TEST(Cp437, GlyphsAreDistinctPrintableAndRoundTrip) {
    std::set<char32_t> seen;
    // Byte 0 is left out because its glyph is the space, U+0020, which byte 0x20 needs for itself
    // in the distinctness check.
    for (int b = 1; b < 256; ++b) {
        const char32_t glyph = Cp437GlyphToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0)) << b;
        EXPECT_TRUE(seen.insert(glyph).second)
            << "two bytes show as U+" << std::hex << static_cast<std::uint32_t>(glyph);
        // The way back starts from the glyph, so 0x0A has to be found from U+25D9.
        EXPECT_EQ(UnicodeToCp437(glyph), static_cast<std::uint8_t>(b));
    }
    EXPECT_EQ(UnicodeToCp437(0x20AC), std::nullopt); // the euro sign is not in the page
}

TEST(Cp437, Utf8) {
    std::string out;
    // The first four values take one to four UTF-8 bytes. The surrogate 0xD800 and 0x110000, past
    // the last code point, each come out as U+FFFD (EF BF BD).
    for (char32_t c : {char32_t{0x41}, char32_t{0xE9}, char32_t{0x2554}, char32_t{0x1F600},
                       char32_t{0xD800}, char32_t{0x110000}})
        AppendUtf8(out, c);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
    // CR and LF pass through unchanged, so strings use the text mapping; the glyph one would turn
    // the line feed into U+25D9.
    EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\r\n"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n");
}

} // namespace
