// Esc and Ctrl-C while pages are made.
#pragma once

#include "vedrel/page_engine.h"

namespace vedrel {

// The poll the engine uses: every key waiting is read, and the run is to stop when the last of
// them is Esc or Ctrl-C. nullptr without a terminal, where no key can come.
StopPoll ArmStopKeys();

} // namespace vedrel
