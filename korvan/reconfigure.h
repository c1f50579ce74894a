// Korvan's reconfiguration: one visit of the colour screen, the question whether to record the
// colours permanently, and the recording.
#pragma once

#include "toolkit/screen_buffer.h"

namespace korvan {

// One visit, run by the main loop while setupRequested is set (which it clears). The colour
// screen runs in buffer (monoRequested: it starts on the monochrome set, see ColourMenu); when a
// colour changed, "Record this setting permanently? (Y/N)" is asked on row 20 until Y or N (either
// case) is typed, other keys beeping (unless Quiet), and WriteColours records the colours on Y.
// The colours in the running program stay as chosen either way. The blank width becomes 57.
void Reconfigure(toolkit::ScreenBuffer& buffer, bool& setupRequested, bool& monoRequested);

} // namespace korvan
