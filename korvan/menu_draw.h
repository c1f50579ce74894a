// Drawing the instruction menu: the whole screen into the screen buffer (DrawMenuScreen, in
// menu.h), one entry straight on the display, and the help screen.
#pragma once

#include "korvan/menu_moves.h"

namespace korvan {

// The entry's text at its place, in its own attribute (Plain while Silent, else Emphasized).
void DrawItem(int row, int cat);
// The same in the Reversed attribute (the bar); the cursor is hidden.
void DrawItemSelected(int row, int cat);
inline void DrawItem(MenuPlace at) {
    DrawItem(at.row, at.cat);
}
inline void DrawItemSelected(MenuPlace at) {
    DrawItemSelected(at.row, at.cat);
}

// Every entry that is not Silent becomes Silent (a Number's value 0, a Chrs entry's characters
// empty); with redraw, each one changed is drawn again.
void ClearMenu(bool redraw);

// Composes the help screen (F1) in korvanState.Screen; the caller shows it.
void DrawHelpScreen();

// Rows below 25 of a taller display, blank in the DOS attribute, in the screen buffer.
void BlankBelowRow25();

} // namespace korvan
