// The user-string question on the status box: the prompt line on row 5, the label and the
// edited answer on row 4, Esc asking " Quit now? ".
#pragma once

#include <string>

#include "vedrel/substitute.h"

namespace vedrel {

// Shows the question, edits its default and gives the typed answer.
std::string AskUserString(const UserStringQuestion& question);

// hooks.EnterString (the text layer's rules with this dialog) and hooks.Fatal for the program.
void InstallHooks();

} // namespace vedrel
