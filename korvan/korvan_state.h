// Korvan's program-wide state beyond what the printer-data routines share (printerdata::program:
// MenuMode, Quiet, ListingFiled, Banner, TitleLine) and the output channel (korvan::channel).
// Start-up sets it; the menu, its commands and the reconfiguration read and set the fields
// named for them.
#pragma once

#include <string>
#include <vector>

#include "korvan/command_line.h"
#include "toolkit/screen_buffer.h"

namespace korvan {

struct KorvanState {
    std::string DataFileName{DefaultDataFileName}; // the command line's, then where it was found
    std::vector<CommandEntry> CommandList;         // the instruction arguments, in order
    bool QuitRequested = false;                    // ends the main loop; set by the menu
    bool SetupRequested = false; // the main loop runs the reconfiguration; the menu sets it
    // The menu's (set at start-up):
    std::string StatusLine;         // the text of screen row 24
    bool ReadQuestionArmed = false; // ask once whether the menu can be read (CGA, Plain not 7)
    bool MonoRequested = false;     // the answer was the space bar: reconfigure on the mono set
    // The menu commands' (emptied at start-up):
    std::string SendFileName; // the last name typed for sending a file
    std::string OutShortName; // the output name without its directories
    // The screen buffer of menu mode, for the whole run (empty on the command line).
    toolkit::ScreenBuffer Screen;
};

extern KorvanState korvanState;

} // namespace korvan
