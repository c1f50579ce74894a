// Asking for an entry's parameter in the menu: a number (or characters) in the entry's place,
// and the codes of an entry whose codes the user types, on row 24.
#pragma once

namespace korvan {

// The state step of Enter on an instruction (see StepState), with the parameter or codes asked
// for when it goes On.
void ToggleInstruction(int row, int cat);

// "Number: " over the entry with a reversed field; digits are read (up to the entry's size for
// Chrs, up to 3 for Number; the first 4 count), asked again until only digits were typed, and
// kept as the entry's value or characters. Cannot be cancelled.
void EnterNumber(int row, int cat);

// Edits the entry's codes on row 24 in the data's notation (the current codes proposed, none
// for an entry not yet given any); Esc gives no codes. The text is parsed as the data file's
// codes are, and its errors end the program as theirs do; the entry keeps taking its codes
// from the keyboard.
void EnterCodeString(int row, int cat);

} // namespace korvan
