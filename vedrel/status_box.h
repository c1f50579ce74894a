// The status box: six rows of the text screen under a title band, in which Vedrel shows what
// it does and asks its questions; the screen buffer it is composed in; the progress counters.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/screen_buffer.h"

namespace vedrel {

// Screen row of status box row n (1..6).
int BoxRow(int n);

// Start-up: the display set up, the screen buffer allocated, the blink mode chosen from the
// colours, the box placed under the cursor (scrolling when needed), the title band shown.
void OpenStatusBox();
// True once the box is on the screen.
bool StatusBoxOpen();

// The buffer the box is composed in, and a second one that holds the screen while a question
// covers part of it.
toolkit::ScreenBuffer& StatusBuffer();
toolkit::ScreenBuffer& SavedScreen();

// Redraws the box in the buffer down to limitRow (a screen row; 99 for all) and shows it:
// what is read from, what is written to, the counters' labels and the header caption.
void StatusScreen(int limitRow);
// The file and page counters, straight to the display.
void ShowFiles(int n);
void ShowPages(unsigned n);

// A colour made to stand out: blinking while bit 7 blinks, else the Emphasized colour.
std::uint8_t HighlightOf(std::uint8_t attr);

// Writes s at (row, col) of the display and of the buffer alike.
void WriteBoth(std::string_view s, int row, int col, std::uint8_t attr);

} // namespace vedrel
