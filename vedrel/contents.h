// The contents pages after the last file of a titled list, and the run over all input files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vedrel {

// The number shown for an entry whose first page was stored as storedPage: stored + PageOffset
// - UnnumberedPages, or 1 when PageOffset - UnnumberedPages is not below the stored number.
std::uint16_t ContentsPageNumber(std::uint16_t storedPage);
// One entry line: 8 spaces, the title, and a dot leader up to the number at width L.
std::string ContentsLine(std::string_view title, std::uint16_t number, int width);

// The contents: a heading, one line per entry, a new page with its own heading after
// PageLength lines; the first page odd in an Alternate layout.
void WriteContents();

// Every input file in turn (or the single one), then the contents.
void RunAll();

} // namespace vedrel
