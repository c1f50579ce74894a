// The dialogs on the band: margins, header and footer reversal, and the header width.
#pragma once

#include <optional>
#include <string_view>

namespace tarnwick {

// m, w and p edited in turn until Ctrl+Enter with possible margins; Esc ends the run.
void MarginDialog();
// h, f and d edited in turn until Ctrl+Enter (with good values) or Esc; then the header width
// when anything is to be reversed.
void ReversalDialog();
// The exact width of the header lines, proposed as the text width.
int AskHeaderWidth();

// An answer of the dialogs as a number: digits only, else nullopt.
std::optional<int> AnswerNumber(std::string_view answer);

} // namespace tarnwick
