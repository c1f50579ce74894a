/*
 * Compares the date and time calls with the C library's local time, and the sound switch with
 * PLATEN_NOSOUND. The sound tests end with that variable at 1, so later code in the same process
 * stays silent.
 */
#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/terminal.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

using namespace platform;

namespace {
int hookRuns = 0;
void CountHook() {
    ++hookRuns;
}
} // namespace

TEST(Clock, LocalDateAndTimeOfDay) {
    // The two samples bracket the calls under test, so a clock tick between them cannot fail the
    // range check.
    std::time_t before = std::time(nullptr);
    DosDate today = Today();
    std::uint32_t seconds = TimeOfDayHundredths() / 100;
    std::time_t after = std::time(nullptr);
    std::tm first{}, last{};
    ::localtime_r(&before, &first);
    ::localtime_r(&after, &last);
    auto secondsOf = [](const std::tm& t) {
        return std::uint32_t(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec);
    };
    // From 23:59:59 to 00:00:00 the bounds would be 86399 and 0, which no value satisfies.
    if (first.tm_mday != last.tm_mday) GTEST_SKIP() << "ran across midnight";
    EXPECT_EQ(today.year, first.tm_year + 1900);
    EXPECT_EQ(today.month, first.tm_mon + 1);
    EXPECT_EQ(today.day, first.tm_mday);
    EXPECT_EQ(today.dayOfWeek, first.tm_wday);
    EXPECT_GE(seconds, secondsOf(first));
    EXPECT_LE(seconds, secondsOf(last));
}

TEST(Sound, SettingSilences) {
    for (const char* setting : {"1", "yes"}) {
        ::setenv("PLATEN_NOSOUND", setting, 1);
        EXPECT_FALSE(SoundOn()) << setting;
    }
    for (const char* setting : {"0", ""}) {
        ::setenv("PLATEN_NOSOUND", setting, 1);
        EXPECT_EQ(SoundOn(), TerminalAvailable()) << setting;
    }
    ::setenv("PLATEN_NOSOUND", "1", 1);
}

// Without sound a delay only runs the before-wait work (the screen and handle 1 still show).
TEST(Clock, SilentDelayRunsTheBeforeWaitHooks) {
    ::setenv("PLATEN_NOSOUND", "1", 1);
    AddBeforeWaitHook(CountHook);
    // The counter lives as long as the process, so the check uses the change and not the total.
    int before = hookRuns;
    Delay(600000); // ten minutes if it slept
    EXPECT_EQ(hookRuns, before + 1);
    Sound(440);
    NoSound();
}
