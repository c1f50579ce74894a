// The texts of one counted file's report block: report line 1 (with the name on a line of
// its own when it is long), report line 2 and the warning line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wendimar/count_engine.h"
#include "wendimar/run_state.h"

namespace wendimar {

// The lines in order, before the page list. Adds the line count to run.TotalLines and sets
// run.AnyCutOff, AnyRagged, AnyOverSize and AnyCtrlZ as the file shows them.
std::vector<std::string> FileReportLines(std::string_view name, const ScanState& scan,
                                         const FileCount& count, RunState& run);

// The line of a file that cannot be opened.
std::string CannotOpenLine(std::string_view name);

} // namespace wendimar
