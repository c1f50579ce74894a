#include "toolkit/sounds.h"

#include "platform/clock.h"
#include "platform/sound.h"

namespace toolkit {

namespace {

// Signed: a mark taken in the first quarter second of the day lies below zero.
std::int64_t timeMark = 0;

} // namespace

void ErrorBeep() {
    if (!platform::SoundOn()) return;
    // The 1760-440-1760 Hz steps are one short chirp; a terminal bell has one pitch and rings
    // on every tone start, so the chirp is one bell that lasts the chirp's 55 ms.
    platform::Sound(1760);
    platform::Delay(10 + 30 + 15);
    platform::NoSound();
}

void AlarmOn() {
    MarkTime();
    platform::Sound(456);
}

void AlarmOff() {
    WaitUntil(72);
    MarkTime();
    platform::NoSound();
    WaitUntil(45);
    platform::Sound(362);
    WaitUntil(117);
    platform::NoSound();
    WaitUntil(189);
}

void MarkTime() {
    timeMark = static_cast<std::int64_t>(platform::TimeOfDayHundredths()) - 25;
}

std::uint32_t HundredthsToWait(std::int64_t mark, std::uint16_t n, std::uint32_t now,
                               std::uint32_t startedAt) {
    const std::int64_t target = mark + n;
    if (target < 12000) return 0;
    if (now < startedAt) return 0;
    if (now >= target) return 0;
    return static_cast<std::uint32_t>(target - now);
}

void WaitUntil(std::uint16_t n) {
    if (!platform::SoundOn()) return;
    const std::uint32_t startedAt = platform::TimeOfDayHundredths();
    for (std::uint32_t now = startedAt;;) {
        const std::uint32_t left = HundredthsToWait(timeMark, n, now, startedAt);
        if (left == 0) return;
        platform::Delay(left * 10);
        now = platform::TimeOfDayHundredths();
    }
}

} // namespace toolkit
