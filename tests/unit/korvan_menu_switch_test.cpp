// F9's pure parts: the short output name and its drive, and the title line naming the output.
#include <gtest/gtest.h>

#include "korvan/switch_output.h"

namespace {

TEST(KorvanSwitchOutput, ShortNames) {
    // A name without a drive letter reports the drive passed in and gets no drive prefix. A long
    // name is cut to 32 characters behind its prefix, so the 40 X's become A: and 32 X's.
    const struct {
        std::string name;
        char drive;
        std::string shortName;
    } cases[] = {
        {"C:\\PRINTS\\MAY\\REPORT.TXT", 'C', "C:REPORT.TXT"},
        {"D:OUT.TXT", 'D', "D:OUT.TXT"},
        {"\\TMP\\OUT.TXT", 'E', "OUT.TXT"},
        {"OUT.TXT", 'E', "OUT.TXT"},
        {"LPT2", 'E', "LPT2"},
        {"/tmp/out.txt", 'E', "out.txt"},
        {"", 'E', ""},
        {"A:\\" + std::string(40, 'X'), 'A', "A:" + std::string(32, 'X')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const korvan::ShortName shortName = korvan::ShortNameOf(c.name, 'E');
        EXPECT_EQ(shortName.drive, c.drive);
        EXPECT_EQ(shortName.name, c.shortName);
    }
}

TEST(KorvanSwitchOutput, TheTitleLineIs76CharactersWithTheOutputAtItsEnd) {
    const std::string banner = " Korvan 2.96 for Epson ESC/P ";
    const std::string title = korvan::SendingTitle(banner, "LPT2");
    EXPECT_EQ(title.size(), 76u);
    EXPECT_EQ(title.substr(0, banner.size()), banner);
    // The text takes 12 + 4 + 1 = 17 characters. The banner has 29, which leaves a run of 76 - 29
    // - 17 = 30.
    EXPECT_EQ(title.substr(76 - 17), " Sending to LPT2 ");
    EXPECT_EQ(title.substr(banner.size(), 76 - banner.size() - 17),
              std::string(76 - banner.size() - 17, '\xCD'));
    // Too long for the run: none, and the line is held to 80.
    const std::string longName(40, 'N');
    // 29 + 12 + 40 + 1 makes 82, so the cut at 80 drops the closing blank and one N.
    EXPECT_EQ(korvan::SendingTitle(banner, longName),
              (banner + " Sending to " + longName + " ").substr(0, 80));
    // 13 is the fixed part of the sending text. The name gets 34 characters, the line is exactly
    // 76 and no run is left.
    const std::string exact(76 - banner.size() - 13, 'M');
    EXPECT_EQ(korvan::SendingTitle(banner, exact), banner + " Sending to " + exact + " ");
}

} // namespace
