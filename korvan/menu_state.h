// The states of the menu's entries: the step On, Off, Silent that Enter makes, clearing them all,
// and keeping a typed parameter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "printerdata/printer_data.h"

namespace korvan {

// What the state step needs next from the user.
enum class ParamAsk { None, Number, CodeString };

// The state step of one instruction:
//   Silent -> On (a Number or Chrs entry then asks for its parameter, a TakesFromKbd entry for
//             its codes);
//   On     -> Off with the value 0 (Number) or ParamSize characters "0" (Chrs); Silent for typed
//             codes; Off for others when they have off codes, else Silent;
//   Off    -> Silent.
ParamAsk StepState(printerdata::Instruction& entry);

// Every entry that is not Silent becomes Silent, with a Number's value 0 and a Chrs entry's
// characters empty; changed(row, cat) is called for each one changed.
void ClearEntries(printerdata::PrinterData& data,
                  const std::function<void(int row, int cat)>& changed = {});

// The parameter typed for a Number or Chrs entry: its first 4 characters without spaces at
// either end; nullopt unless only the digits 0-9 remain (an empty text is 0).
std::optional<std::string> ParamDigits(std::string_view typed);

// Keeps digits as the entry's parameter: a Number's value (mod 256, 0 when empty) or a Chrs
// entry's characters, padded in front with "0" to its size but never past 4 characters.
void StoreParam(printerdata::Instruction& entry, std::string_view digits);

} // namespace korvan
