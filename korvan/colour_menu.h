// Korvan's colour screen: the framed reconfiguration background, the sample of each of the four
// screen colours, and the loop in which the function keys step them.
#pragma once

#include "toolkit/screen_buffer.h"

namespace korvan {

// The reconfiguration background in buffer (not shown): every cell of rows 1-25 a space in the
// Frame colour, rows 5-21 columns 11-69 in Plain, a single frame from (4, 10) to (22, 70), the
// line "<Esc> gets you out" centred on row 20 in Plain and the title centred on row 3 in Frame;
// rows below 25 spaces in DosAttr.
void DrawReconfigBackground(toolkit::ScreenBuffer& buffer);

// One pass of the colour screen: the background, then the menu title, the F-key samples (each
// word in the colour it names) and the help lines, shown at once; the cursor hidden. monoPass
// leaves out the lines from row 19 on (the pass that takes the monochrome set).
void DrawColourScreen(toolkit::ScreenBuffer& buffer, bool monoPass);

// The interactive colour screen. The function keys step the colours in place (changed := true);
// F10 chooses the listing's notation and files it; Enter keeps the colours, Esc puts back the
// colours found on entry (changed := false). With monoRequested the monochrome set is taken, the
// screen drawn once and the visit accepted as with Enter; monoRequested is then cleared.
void ColourMenu(toolkit::ScreenBuffer& buffer, bool& changed, bool& monoRequested);

} // namespace korvan
