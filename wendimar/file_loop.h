// The report: title, the files of every spec (wildcards expanded), the summary and notes.
#pragma once

#include <string>
#include <vector>

#include "wendimar/report_output.h"
#include "wendimar/run_state.h"

namespace wendimar {

// Writes the whole report for specs, with the failures of the report copies shown after the
// title, and closes the report file.
// True when a spec without wildcards names the file name names (compared as files, links
// included). A wildcard's match that is the report file is passed over when counting instead.
bool NamesFile(const std::vector<std::string>& specs, const std::string& name);

void WriteReport(const std::vector<std::string>& specs, RunState& run, const OutputFailures& failures);

} // namespace wendimar
