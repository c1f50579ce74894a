// The console output routine of the PC text screen (as a Pascal Crt unit writes): text goes into
// text memory at the BIOS cursor in the current text attribute; a line feed on the last row
// scrolls the screen. Columns and rows here count from 1.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The text attribute for what CrtWrite writes and for the rows a scroll brings in. It starts as
// 7 (light grey on black), the DOS screen's own.
std::uint8_t CrtTextAttr();
void SetCrtTextAttr(std::uint8_t attr);

// The cursor to (column, row) of the screen; a place off the screen is ignored.
void CrtGotoXY(int column, int row);
// Where the cursor is: column 1-80, row 1-rows (a cursor off the screen counts as the last row).
int CrtWhereX();
int CrtWhereY();

// Writes text at the cursor: CR returns to column 1, LF goes down a row, BS goes back a column,
// BEL is left out, every other byte is a character (code page 437). Past column 80 the text
// wraps onto the next row; below the last row the screen scrolls up.
void CrtWrite(std::string_view text);

// Every cell a space in the text attribute; the cursor to (1, 1).
void CrtClrScr();

} // namespace platform
