// Output straight to the display: status lines, prompts and messages, the cursor, and leaving
// the screen tidy for the DOS prompt. Rows and columns count from 1.
#pragma once

#include <cstdint>
#include <string_view>

namespace toolkit {

// The first 80 characters of s at (row, col) in attr. On Adapters 0 and 2 the cells go straight
// into text memory (running on into the next row, clipped at the end of text memory); on
// Adapter 1 through the console output routine (text colour attr and 15, background
// (attr shr 4) and 7, cursor to (col, row), write), which leaves the cursor after the text.
void WriteAt(std::string_view s, int row, int col, std::uint8_t attr);
// WriteAt(BlankLine, row, 41 - blank width div 2, attr).
void ClearCentred(int row, std::uint8_t attr);
// When width is not 0, the blank width becomes width and ClearCentred(row, attr) runs; then
// s (cut to 80) is written from column 41 - length div 2.
void WriteCentred(std::string_view s, int row, std::uint8_t attr, int width);

// The hardware cursor to zero-based row Rows, column 1: below the last row, so none shows.
void HideCursor();
// The console text attribute becomes attr; i := the smaller of the cursor row and Rows - 1; the
// cursor goes to (1, i) and Rows - i + 1 line ends are written; then the cursor goes to column 1
// of the row above.
void ClearToBottom(std::uint8_t attr);
// For the DOS prompt: the cursor to column 1 of row Rows - 1; the cursor shape from CursorShape
// (or the adapter's usual one); the two bottom rows scrolled up a line with DosAttr as fill.
void RestoreDosScreen();

} // namespace toolkit
