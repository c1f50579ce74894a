// The keys and beeps of Korvan's reconfiguration screens.
#pragma once

#include <functional>

#include "toolkit/keys.h"

namespace korvan {

// The next key, as ReadKeyEx gives it, through the toolkit's keyboard reader (which tests and
// demo programs replace); with no terminal at all the program stops with a message.
toolkit::KeyRead ReconfigKey();

// The error beep, unless Quiet (/Q).
void ReconfigBeep();
// Tests: what ReconfigBeep does instead of ErrorBeep (still only when not Quiet); an empty
// function restores ErrorBeep.
void SetReconfigBeep(std::function<void()> beep);

} // namespace korvan
