// Korvan's main loop: the reconfiguration when asked for, else the menu in menu mode, else
// command-line mode, until the user quits.
#pragma once

namespace korvan {

// Runs until QuitRequested, then ends the program with "That's it.".
[[noreturn]] void RunMainLoop();

} // namespace korvan
