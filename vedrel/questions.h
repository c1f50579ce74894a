// What every question of Vedrel needs: a key from the terminal, or a clear end of the run when
// there is none to answer on; the line editor as Vedrel's prompts call it; " Quit now? ".
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/keys.h"

namespace vedrel {

inline constexpr std::string_view NoTerminalMessage =
    "No terminal to answer on.  BATCHMODE runs without asking.";

// Ends the run (exit code 1) when no terminal can answer a question.
void NeedTerminal();

// One key of an answer (the keyboard reader's, so tests can feed it).
toolkit::KeyRead AskKey();

// EditLine as Vedrel's prompts use it: not scripted, every character allowed, the mode
// indicator at column 77 of box row 2 in the Reversed colour.
void EditAnswer(std::string& text, int row, int col, int maxLen);

// " Quit now? " at (row, column) in the highlight of colour; Y ends the run with "Nothing
// venture, nothing win.", N goes back (the screen as it was).
void QuitNow(int row, int column, std::uint8_t colour);

} // namespace vedrel
