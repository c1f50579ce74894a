// The program-wide facts that the printer-data routines read and set. Korvan fills them at
// start-up; in Dobbrin they keep their initial values (no menu, not quiet), and the banner the
// loader extends is not used.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/screen_buffer.h"

namespace printerdata {

// Korvan's name and version, as its banner begins and as the exit routines write it.
inline constexpr std::string_view KorvanBanner = " Korvan 2.96 ";

struct ProgramState {
    bool MenuMode = false;     // Korvan runs its menu (screens); false on the command line
    bool Quiet = false;        // /Q: no console messages and no sounds
    bool ListingFiled = false; // KORVAN.LST has been written in this run
    std::string Banner;        // the loader appends "for " + printer name + " "
    std::string TitleLine;     // the menu's top frame line; the loader sets it to Banner
    // Korvan's screen buffer while the menu runs (null otherwise): the loader draws its progress
    // and the title line into it, the exit routines the function-key bar.
    toolkit::ScreenBuffer* Screen = nullptr;
    // Draws the menu screen into the screen buffer again; called in menu mode before a failed
    // listing write ends the program. May be null.
    void (*RedrawMenu)() = nullptr;
};

extern ProgramState program;

} // namespace printerdata
