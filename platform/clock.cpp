/*
 * Gives the local time and date from the system clock, and two kinds of pause. Delay and
 * PauseForMessage both run the before-wait hooks first, even when they then return without
 * sleeping.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/environment.h"
#include "platform/sound.h"
#include "platform/terminal.h"

namespace platform {

namespace {

// nanoseconds may be null. The fraction comes from the same clock reading as the seconds, so the
// two belong together.
std::tm LocalNow(long* nanoseconds) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    if (nanoseconds) *nanoseconds = now.tv_nsec;
    return local;
}

} // namespace

std::uint32_t TimeOfDayHundredths() {
    long nanoseconds = 0;
    std::tm local = LocalNow(&nanoseconds);
    // A leap second, 60, counts as 59, which keeps the result at 8639999 or below.
    unsigned seconds = static_cast<unsigned>(local.tm_hour * 3600 + local.tm_min * 60 +
                                             (local.tm_sec > 59 ? 59 : local.tm_sec));
    return seconds * 100u + static_cast<std::uint32_t>(nanoseconds / 10'000'000);
}

DosDate Today() {
    std::tm local = LocalNow(nullptr);
    DosDate today;
    // tm_year counts from 1900 and tm_mon from 0, so 95 and 0 become 1995 and 1.
    today.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    today.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    today.day = static_cast<std::uint16_t>(local.tm_mday);
    today.dayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    return today;
}

namespace {

void Sleep(unsigned milliseconds) {
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep rejects a nanosecond part of a full second
    // or more.
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1'000'000};
    // A signal can cut the sleep short; left then holds the remainder, and the loop sleeps on for
    // just that.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

bool PausesOff() {
    // The setting is read at the first call only, so later changes to the environment have no
    // effect.
    static const bool off = [] {
        std::string setting = GetEnv("PLATEN_TEST_NOPAUSE");
        return !setting.empty() && setting != "0";
    }();
    return off;
}

} // namespace

void Delay(unsigned milliseconds) {
    RunBeforeWaitHooks();
    // This pause depends on the sound: with sound off it takes no time.
    if (milliseconds == 0 || !SoundOn()) return;
    Sleep(milliseconds);
}

void PauseForMessage(unsigned milliseconds) {
    RunBeforeWaitHooks();
    if (milliseconds == 0 || PausesOff() || !TerminalAvailable()) return;
    Sleep(milliseconds);
}

} // namespace platform
