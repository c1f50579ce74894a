// The error beep, the alarm tone, and waits measured from a time mark.
#pragma once

#include <cstdint>

namespace toolkit {

// 1760 Hz for 10 ms, 440 Hz for 30 ms, 1760 Hz for 15 ms, then silence: the answer to every
// key that does nothing where it is pressed.
void ErrorBeep();

// Marks the time and starts a 456 Hz tone; the caller shows its message, then calls AlarmOff.
void AlarmOn();
// Ends the alarm: the first tone lasts at least 0.47 s from AlarmOn, then a pause of 0.20 s,
// a 362 Hz tone of 0.72 s and a final silence of 0.72 s.
void AlarmOff();

// The mark := the time of day in hundredths of a second, less 25.
void MarkTime();
// Waits until the time of day reaches the mark + n hundredths. Returns at once when the mark + n
// is below 12000, and does not wait at all while sounds are off.
void WaitUntil(std::uint16_t n);

// The hundredths still to wait at `now` for a wait on mark + n that began at `startedAt`;
// 0 means the wait is over. Also 0 once the clock has passed midnight since the wait began,
// since the target of the day before is then never reached.
std::uint32_t HundredthsToWait(std::int64_t mark, std::uint16_t n, std::uint32_t now,
                               std::uint32_t startedAt);

} // namespace toolkit
