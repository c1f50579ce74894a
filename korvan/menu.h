// The instruction menu of menu mode, as start-up and the main loop use it.
#pragma once

namespace korvan {

// The menu's module start-up, run by the main program before StartUp.
void StartMenuModule();

// Composes the whole menu screen in korvanState.Screen; the caller shows it.
void DrawMenuScreen();

// One run of the menu, until the user leaves it (QuitRequested) or asks for the
// reconfiguration (SetupRequested).
void RunMenu();

} // namespace korvan
