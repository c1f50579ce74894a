// Recording the screen colours: the four colour bytes go into Korvan's own executable and into
// those of its sibling programs, right after the ColourBlock marker in each file, so that every
// program of the suite starts with them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "toolkit/screen_buffer.h"

namespace korvan {

// One executable of the list: its name in the current directory (a .EXE name also finds the
// extensionless program) and the size below which it is taken to be compressed ("condensed"),
// so that its colour bytes cannot be found.
struct ColourExecutable {
    std::string_view name;
    std::int32_t minimumSize;
};

inline constexpr std::array<ColourExecutable, 5> ColourExecutables = {{
    {"KORVAN.EXE", 60000},
    {"VEDREL.EXE", 40000},
    {"TARNWICK.EXE", 40000},
    {"WISPOKE.EXE", 50000},
    {"TALVERY.EXE", 15000},
}};

// Draws the reconfiguration background again (row 20 blank) and shows it. With record, each
// executable of the list found in the current directory as a regular, non-empty file gets the
// colours Plain, Emphasized, Frame, Reversed written after the first marker, with a line for
// it from row 8 on, every second row: "... successfully rewritten.", or, with the alarm tone
// (unless Quiet), "Found ... but it appears to be condensed." for one below its minimum size
// (not opened for writing) and "Found ... but can't find place in it." when the marker or the
// write fails. A missing entry is passed over silently. Without record: "Reconfiguration NOT
// written to the file". Then "To continue, press any key" and one key.
void WriteColours(toolkit::ScreenBuffer& buffer, bool record);

} // namespace korvan
