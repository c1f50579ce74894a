#include "toolkit/sounds.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace toolkit;

TEST(ServicesSounds, HundredthsToWait) {
    struct Case {
        const char* name;
        std::int64_t mark;
        std::uint16_t n;
        std::uint32_t now, startedAt, left;
    };
    const Case cases[] = {
        {"waits for the rest", 50000, 72, 50010, 50010, 62},
        {"target reached", 50000, 72, 50072, 50010, 0},
        {"target passed", 50000, 72, 50100, 50010, 0},
        {"mark + n below 12000 returns at once", 11000, 72, 11010, 11010, 0},
        {"mark + n at 12000 waits", 11928, 72, 11930, 11930, 70},
        {"mark before midnight", -20, 189, 10, 10, 0},
        // The clock ran past midnight during the wait: the target is never reached.
        {"midnight wrap ends the wait", 8639950, 189, 30, 8639990, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HundredthsToWait(c.mark, c.n, c.now, c.startedAt), c.left) << c.name;
}

TEST(ServicesSounds, SoundsOffNeverWait) {
    // With sounds off the alarm, the beep and a long wait must not block.
    setenv("PLATEN_NOSOUND", "1", 1);
    MarkTime();
    WaitUntil(60000);
    AlarmOn();
    AlarmOff();
    ErrorBeep();
    SUCCEED();
}
