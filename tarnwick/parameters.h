// Everything before the first line is read: the band, the command-line words and the dialogs
// that ask for what is missing.
#pragma once

#include <string>
#include <vector>

namespace tarnwick {

// The screen buffer, the start values of the settings, the band's place (the screen scrolls to
// make room for it) and the page buffer. Without a terminal nothing is drawn.
void PrepareBand();

// Reads the command-line words (params: the argument words, each one word) and runs the
// dialogs until the settings are complete.
void GetParameters(const std::vector<std::string>& params);

// What the dialog asking now wants, for the message when there is no terminal to ask on.
void AskingFor(const char* what);
// The keyboard of a run without a terminal: the first key it is asked for ends the run.
void UseNoTerminalKeyboard();

} // namespace tarnwick
