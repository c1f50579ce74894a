// The usage text shown for "/?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vedrel {

// The usage lines, each ended by CR LF.
std::string UsageText();
// True when any parameter contains "/?", except a host path such as "notes/?.txt" (a folder
// before the "/"), which is a file name.
bool WantsUsage(const std::vector<std::string>& params);
// The usage text on standard output, then the end of the run: exit code 0, or 1 when standard
// output could not take it.
[[noreturn]] void ShowUsage();

} // namespace vedrel
