// The five-row band in which Tarnwick talks to the user, and whether there is a terminal to show
// it on at all. Rows T to T+4; columns count from 1.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/screen_buffer.h"

namespace tarnwick {

struct BandState {
    int Top = 1;                 // T
    bool NoTerminal = false;     // stdin and /dev/tty are no terminals: nothing is drawn
    toolkit::ScreenBuffer Saved; // the screen as it was, with room made for the band
};
extern BandState band;

// True when the run has a terminal to draw on and to read keys from.
bool HasTerminal();

// The colour of warnings: the colour blinking while blinking is on, else Emphasized.
std::uint8_t WarnAttr(std::uint8_t a);

// The band drawn again from the saved screen: frame, title and the Esc hint; shown.
void DrawBand();
// Text straight to the screen (nothing without a terminal).
void BandText(std::string_view s, int row, int col, std::uint8_t attr);
// s so that it ends in column 77.
void BandTextEndingAt77(std::string_view s, int row, std::uint8_t attr);
// Row cleared over 78 columns, then s centred on it.
void BandCentred(std::string_view s, int row, std::uint8_t attr);

} // namespace tarnwick

namespace tarnwick {
// The saved band shown again as it was first drawn.
void ShowBand();
} // namespace tarnwick
