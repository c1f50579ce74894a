// The F10 screen of the reconfiguration: the notation of the printer-data listing KORVAN.LST
// (hexadecimal or decimal numbers, with or without characters), and writing the listing.
#pragma once

namespace korvan {

// Shows the choice over the reconfiguration screen and reads keys: H hexadecimal, D decimal,
// C characters on or off (either case); the present choice is marked (blinking, else reversed).
// Enter or LF makes the choice the data's notation and writes KORVAN.LST in it (a listing that
// cannot be written ends the program with "Can't write " and its path); Esc changes nothing.
// Other keys beep (unless Quiet).
void ChooseListingFormat();

} // namespace korvan
