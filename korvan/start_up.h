// Korvan's start-up: the program-wide state, the command line, the display in menu mode, and
// the printer data, found in the current directory or along PATH and loaded.
#pragma once

#include <string>
#include <vector>

namespace korvan {

// The text of the menu's status row (78 characters, code page 437 arrows and Enter sign).
std::string MenuStatusLine();

// In this order: the banner and title line; the flags cleared; the command line read (menu
// mode when it names no instruction); the output channel back to LPT1; the printer data
// cleared and the blink mode chosen; in menu mode the display set up, the screen buffer
// allocated ("Insufficient RAM to make screen buffer." without one) and the menu frame shown;
// the data file found (else, after the title line on the console in command-line mode,
// "Can't find " + its name) and loaded (its errors are fatal).
void StartUp(const std::vector<std::string>& args);

// The steps of StartUp after the command line, for its parts to be run on their own.
void PrepareMenuDisplay();
void FindDataFile();
void LoadData();

} // namespace korvan
