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

// Sleeps; kept only when sounds and delays are on (see sound.h), so tests run at full speed.
void Delay(unsigned milliseconds);

} // namespace platform
