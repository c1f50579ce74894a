// The characters an Epson printer prints for its bytes: the national sets of ESC R over ASCII,
// and the PC's code page 437 in the upper half (the printer's PC437 character table).
#pragma once

#include <cstdint>

namespace preview {

inline constexpr int EscpNationCount = 13;

char32_t EscpCharacter(std::uint8_t byte, int nation);

} // namespace preview
