// The framed help screen shown when Wendimar starts without parameters.
#pragma once

#include <string>
#include <vector>

namespace wendimar {

// The rows of the help frame as CP437 bytes, the empty line after it included.
std::vector<std::string> HelpFrameRows();

// Clears the screen, puts the cursor on row 2 (both only on a terminal) and writes the frame.
void ShowHelp();

} // namespace wendimar
