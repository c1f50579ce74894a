// Blink mode: the choice from the four colours, Highlight, and the exit step over a program's
// life (run in a child process through the real exit chain, signals included).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/exit_chain.h"
#include "platform/video_bios.h"
#include "toolkit/screen.h"

namespace {

using namespace toolkit;

// Starts from an EGA with 25 rows and four colours that all have bit 7 clear, so a test that wants
// a blinking attribute has to set it itself.
class BlinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ResetVideo(platform::VideoAdapter::Ega, 25);
        display = DisplayState{};
        SetColour(ScreenColour::Plain, 0x02);
        SetColour(ScreenColour::Emphasized, 0x0E);
        SetColour(ScreenColour::Frame, 0x60);
        SetColour(ScreenColour::Reversed, 0x70);
    }
};

TEST_F(BlinkTest, SetBlinkMode) {
    // True asks for bright backgrounds, which turns blinking off. The flag in display and the
    // adapter's own state have to change together.
    SetBlinkMode(true);
    EXPECT_FALSE(display.BlinkOn);
    EXPECT_FALSE(platform::BlinkEnabled());
    SetBlinkMode(false);
    EXPECT_TRUE(display.BlinkOn);
    EXPECT_TRUE(platform::BlinkEnabled());
}

TEST_F(BlinkTest, ChooseBlinkModeLooksAtAllFourColours) {
    ChooseBlinkMode();
    EXPECT_TRUE(display.BlinkOn);
    for (ScreenColour which : {ScreenColour::Reversed, ScreenColour::Emphasized,
                               ScreenColour::Plain, ScreenColour::Frame}) {
        const std::uint8_t before = ColourOf(which);
        // One colour at a time gets bit 7, such as Reversed going from 0x70 to 0xF0, so each alone
        // must be enough to turn blinking off. Putting the old value back must turn it on again
        // before the next round.
        SetColour(which, WithBlink(before));
        ChooseBlinkMode();
        EXPECT_FALSE(display.BlinkOn) << int(which);
        SetColour(which, before);
        ChooseBlinkMode();
        EXPECT_TRUE(display.BlinkOn);
    }
}

TEST_F(BlinkTest, Highlight) {
    SetBlinkMode(false); // blinking
    EXPECT_EQ(Highlight(0x02), 0x82);
    EXPECT_EQ(Highlight(0x60), 0xE0);
    SetBlinkMode(true); // bright backgrounds: no blinking to stand out with
    EXPECT_EQ(Highlight(0x02), 0x0E);
    // The grey background is dropped here, while 0x60 below keeps its background and takes only
    // the foreground 14.
    EXPECT_EQ(Highlight(0x70), 0x0E);
    EXPECT_EQ(Highlight(0x60), 0x6E); // the Frame attribute keeps its background
}

// Reports the blink mode after every other exit handler (it is chained first, so runs last).
void ReportBlink() {
    // Goes to stderr because EXPECT_EXIT matches its pattern against what the child writes there.
    std::fprintf(stderr, "blink=%d\n", platform::BlinkEnabled() ? 1 : 0);
}

// Runs in the child process and does not return. ReportBlink is added before StartBlinkMode, so a
// handler added by the latter would run before the report.
void RunProgram(BlinkLife life, bool reversedBlinks, int signal) {
    platform::ResetVideo(platform::VideoAdapter::Ega, 25);
    platform::InstallExitChain();
    platform::AddExitHandler(ReportBlink);
    StartBlinkMode(life);
    // Bit 7 in 0xF0 makes ChooseBlinkMode turn blinking off, so a reported blink=1 has to come
    // from a step taken at exit.
    if (reversedBlinks) SetColour(ScreenColour::Reversed, 0xF0);
    ChooseBlinkMode();
    // The handlers must run and the process must still die of the same signal, as KilledBySignal
    // expects.
    if (signal != 0) std::raise(signal);
    std::exit(0);
}

TEST(BlinkLifeDeathTest, KorvanSwitchesBlinkingBackOnAtExit) {
    EXPECT_EXIT(RunProgram(BlinkLife::Korvan, true, 0), ::testing::ExitedWithCode(0), "blink=1");
    EXPECT_EXIT(RunProgram(BlinkLife::Korvan, false, 0), ::testing::ExitedWithCode(0), "blink=1");
    EXPECT_EXIT(RunProgram(BlinkLife::Korvan, true, SIGTERM), ::testing::KilledBySignal(SIGTERM),
                "blink=1");
}

TEST(BlinkLifeDeathTest, VedrelAndTarnwickAlwaysLeaveBlinkingOn) {
    EXPECT_EXIT(RunProgram(BlinkLife::VedrelTarnwick, true, 0), ::testing::ExitedWithCode(0),
                "blink=1");
    EXPECT_EXIT(RunProgram(BlinkLife::VedrelTarnwick, false, SIGHUP),
                ::testing::KilledBySignal(SIGHUP), "blink=1");
}

TEST(BlinkLife, StartStates) {
    platform::ResetVideo(platform::VideoAdapter::Ega, 25);
    StartBlinkMode(BlinkLife::Korvan);
    EXPECT_TRUE(display.BlinkOn);
    // There is no reset between the two calls, so the second must overwrite the state the first
    // one left.
    StartBlinkMode(BlinkLife::VedrelTarnwick);
    EXPECT_FALSE(display.BlinkOn);
}

} // namespace
