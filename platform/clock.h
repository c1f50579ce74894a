// Time of day and the local date.
#pragma once

#include <cstdint>

namespace platform {

// Hundredths of a second since local midnight.
std::uint32_t TimeOfDayHundredths();

struct DosDate {
    std::uint16_t year = 0, month = 0, day = 0, dayOfWeek = 0; // dayOfWeek 0 = Sunday
};
DosDate Today();

// Sleeps for the length of a sound; kept only when sounds are on (see sound.h).
void Delay(unsigned milliseconds);
// A timed pause that lets a message be read (a "---Press any key" that goes away by itself):
// real whenever a terminal shows the message, whatever PLATEN_NOSOUND says. For tests only,
// PLATEN_TEST_NOPAUSE=1 ends every such pause at once. Runs the before-wait hooks first.
void PauseForMessage(unsigned milliseconds);

} // namespace platform
