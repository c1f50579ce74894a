// The two closing lines as they stand at the foot of the band: cut to 80, the upper one padded
// to the lower one's length, short ones pushed right to 46 columns (both end in column 78).
#include <gtest/gtest.h>

#include "tarnwick/buffer_messages.h"
#include "tarnwick/closing.h"

namespace {

using tarnwick::FormatClosingLines;

TEST(TarnwickClosingLines, PaddingAndCutting) {
    struct Case {
        std::string lower, upper, shownLower, shownUpper;
    };
    const std::string sixty(60, 'l'), ninety(90, 'u');
    const Case cases[] = {
        {"", "You said stop.", "", std::string(32, ' ') + "You said stop."},
        {"Need more RAM", "Can't make buffer for D", std::string(33, ' ') + "Need more RAM",
         std::string(23, ' ') + "Can't make buffer for D"},
        // A short upper line is first made as long as the lower one, then pushed right.
        {"WARNING: File has built-in margin.", "Reversed",
         std::string(12, ' ') + "WARNING: File has built-in margin.",
         std::string(12, ' ') + "Reversed" + std::string(26, ' ')},
        {sixty, "up", sixty, "up" + std::string(58, ' ')},
        {"", ninety, "", std::string(80, 'u')},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const tarnwick::ShownLines shown = FormatClosingLines(c.lower, c.upper);
        EXPECT_EQ(shown.lower, c.shownLower) << c.lower;
        EXPECT_EQ(shown.upper, c.shownUpper) << c.upper;
    }
}

TEST(TarnwickClosingLines, NoRoomForTheBuffers) {
    EXPECT_EQ(tarnwick::NoBufferText(5000, 13700), "Got 1388  Need 3584");
    EXPECT_EQ(tarnwick::NoBufferText(65536 + 16, 13700), "Got 0001:0010  Need 3584");
}

} // namespace
