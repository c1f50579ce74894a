// The header model in memory: blank lines, line counts, clearing, the default footer.
#pragma once

#include "vedrel/vedrel_state.h"

namespace vedrel {

// A line is blank when each segment is empty or DefinedEmpty alone.
bool LineIsBlank(const HeaderLine& line);
// The number of the last non-blank line of a block variant, counting down from 5; 0 when none.
std::int16_t CountLines(Block block, int variant);
// All segments of both variants of both blocks become undefined (empty).
void ClearHeaderModel();
// HeaderCaption "Header:      Default       "; footer line 3 centre of variant 0 becomes
// "-- " PageMarker " --"; variant 0 of the footer copied to variant 1.
void InstallDefaultFooter();

} // namespace vedrel
