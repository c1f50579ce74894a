// The small screen routines of Korvan's output channel: the press-any-key message, the file-name
// prompt and the function-key bar; and where they and the file copy take keys from.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "toolkit/keys.h"

namespace korvan {

// Where keys come from: the keyboard (a key test that does not wait, and a key read), unless
// a test installs its own. Empty functions restore the keyboard.
struct KeySource {
    std::function<bool()> keyWaiting;
    std::function<toolkit::KeyRead()> readKey;
};
void SetKeySource(KeySource source);
bool KeyWaiting();
// One key, both bytes of an extended one. Without a terminal the program stops with a message.
toolkit::KeyRead ReadOneKey();

// msg (cut to 80) + " ---Press any key" centred on row (the row cleared in the Frame attribute
// first), with only "Press any key" standing out. waitMs 0: one key is read. Otherwise the
// message stays until a key is pressed or waitMs has passed, in steps of 100 ms; then row 24
// is cleared and a key that was pressed is read.
void PressAnyKey(std::string_view msg, int row, int waitMs);

// Asks for a file name on row 24 after prompt (cut to 80), in the Plain attribute: up to 40
// characters edited from name, trimmed of spaces and upper-cased, with an extension cut to 3
// characters. An edit cancelled with Esc gives the editor's cancelled answer (see
// toolkit::EditCancelled).
void AskFileName(std::string_view prompt, std::string& name);

// Sets the F7 and F9 labels for the channel (sending files and switching back to the printer
// when the output is not a BIOS port, printing files and switching to a file when it is) and
// gives the seven function-key labels joined, for row 2 of the menu screen.
std::string FunctionKeyBar();

} // namespace korvan
