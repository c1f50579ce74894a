// The usage text, shown for "/?" anywhere on the command line.
#pragma once

#include <string>
#include <vector>

namespace tarnwick {

// True when any parameter holds "/?".
bool WantsUsage(const std::vector<std::string>& params);
// The text as written: the name and version, an empty line, then the lines, each with CR LF.
std::string UsageText();
// Writes the usage text to standard output and ends the program (exit code 0).
[[noreturn]] void ShowUsage();

} // namespace tarnwick
