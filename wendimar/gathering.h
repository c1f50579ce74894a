// Gathering the file specs and options: from the parameters, or after the help frame from
// lines typed (or read from standard input when it is not a terminal).
#pragma once

#include <string>
#include <vector>

#include "wendimar/run_state.h"

namespace wendimar {

// The file specs, in order, with the options set in run. A lone parameter beginning with
// "-" or "/" writes the syntax hint and ends the program (exit code 0).
std::vector<std::string> GatherEntries(const std::vector<std::string>& params, RunState& run);

} // namespace wendimar
