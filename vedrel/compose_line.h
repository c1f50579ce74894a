// Laying out one header or footer line at TextWidth, and the printed page number.
#pragma once

#include <cstdint>
#include <string>

#include "vedrel/vedrel_state.h"

namespace vedrel {

// PhysicalPage + PageOffset - UnnumberedPages as a 16-bit unsigned number.
std::uint16_t PrintedPageNumber();
// The three segments laid out at TextWidth, left and right swapped on even pages of an Alternate
// layout, page markers replaced, trailing spaces removed.
std::string ComposeLine(const HeaderLine& line);

} // namespace vedrel
