// One copy of readfile to the output, its markers replaced.
#pragma once

#include "dobbrin/marker_table.h"

namespace dobbrin {

// Reads readfile from its start, run.ReadFileSize bytes in blocks of run.InBlockSize, scans
// them as one stream and writes the output block once per input block (and before it would run
// over). Stops the program with "Mis-reading in " + readfile when a read brings fewer bytes than
// asked for, and with the output's errors.
void CopyOnce(const MarkerTable& table);

} // namespace dobbrin
