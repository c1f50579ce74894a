// The closing lines of the report: the summary line and the notes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wendimar/run_state.h"

namespace wendimar {

// The summary line (not yet cut to 80 characters). anySpecs: at least one file spec was given.
std::string SummaryLine(const RunState& run, bool anySpecs, std::uint64_t totalPages);

// The note lines for the flags set in run, in their fixed order; empty when none is set.
std::vector<std::string> NoteLines(const RunState& run);

} // namespace wendimar
