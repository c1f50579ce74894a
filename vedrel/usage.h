// The usage text shown for "/?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vedrel {

// The usage lines, each ended by CR LF.
std::string UsageText();
// True when any parameter contains "/?".
bool WantsUsage(const std::vector<std::string>& params);

} // namespace vedrel
