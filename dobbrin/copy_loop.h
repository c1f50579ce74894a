// One copy of readfile to the output, its markers replaced.
#pragma once

#include "dobbrin/marker_table.h"

namespace dobbrin {

// Reads readfile to its end (whatever size it gave) in blocks of run.InBlockSize, scans them as
// one stream and writes the output block once per input block (and before it would run over).
// The first copy reads from where the file stands, a further one goes back to the start.
// Stops the program with "Mis-reading in " + readfile when a read or that seek fails, and
// with the output's errors.
void CopyOnce(const MarkerTable& table, bool first);

} // namespace dobbrin
