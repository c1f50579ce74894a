// One file of the report: open, read in blocks, count, and write the file's report block.
#pragma once

#include <cstdint>
#include <string>

#include "wendimar/count_engine.h"
#include "wendimar/run_state.h"

namespace wendimar {

// Counts the file and writes its block of the report; returns its page count (0 when it
// cannot be opened). Updates the totals and flags of run. A stop key at a line feed ends the
// program (exit code 0); a read error ends it with a message (exit code 1). hostPath, when
// given, is where a wildcard's match is on the host, so that name is not looked up again.
std::uint64_t CountFile(const std::string& name, RunState& run, StopPoll* stopKeys,
                        const std::string& hostPath = {});

} // namespace wendimar
