// Vedrel's main flow: usage, status box, command line, input (or list), output, pages, end.
#pragma once

#include <string>
#include <vector>

namespace vedrel {

// Runs the program over its parameters; never returns (every way out has its message and exit
// code).
[[noreturn]] void RunVedrel(const std::vector<std::string>& params);

} // namespace vedrel
