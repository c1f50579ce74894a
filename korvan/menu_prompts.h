// Small screen routines the instruction menu and its commands share: the error beep that /Q
// silences, the one-key question, the status line of row 24, and echo for number entry.
#pragma once

#include <string_view>

namespace korvan {

// The error beep, unless /Q.
void MenuBeep();

// Asks on row: the row is cleared centred in attribute 0, then prompt is written centred in the
// Plain attribute (blank width 78). Reads keys, upper-cased, until one (not an extended key) is
// in allowed, beeping at every other; gives that key.
char AskOneKey(std::string_view prompt, std::string_view allowed, int row);

// The menu's status line at (24, 2) in the Frame attribute.
void ShowStatusLine();

// Writes typed text at the cursor in the attribute already on the screen there, as the BIOS
// teletype does (a backspace moves back a column), and leaves the cursor after it.
void EchoAtCursor(std::string_view text);

} // namespace korvan
