// The BIOS video services (interrupt 0x10) and the CGA mode-control port, over text memory and
// the terminal. Rows and columns here are 0-based, as the BIOS counts them.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The display adapter the programs see: a colour adapter with EGA/VGA services by default;
// PLATEN_ADAPTER=mono or cga (any case) gives a monochrome adapter or a plain CGA.
enum class VideoAdapter { Monochrome, Cga, Ega };
VideoAdapter CurrentVideoAdapter();

// The number of text rows: 25 on a monochrome adapter or a CGA; with EGA services the
// terminal's height, at least 25 (a smaller window shows the top part) and at most 255, and
// 43 or 50 for a window of 44 or 51 rows (the row-count service would give those counts
// as 43 and 50, so the row below them would be text memory no program uses).
int VideoTextRows();

// Sizes text memory, and starts showing it on the terminal (before every wait, at exit).
// Runs once, on the first use of any video service or of text memory.
void StartVideo();

// Service 0x0F: video mode (7 on the monochrome adapter, 3 otherwise), columns, active page.
struct VideoModeInfo {
    std::uint8_t mode = 3;
    std::uint8_t columns = 80;
    std::uint8_t page = 0;
};
VideoModeInfo GetVideoMode();

// Service 0x11 subfunction 0x30 (BH = 0): the last row number (DL). nullopt on an adapter
// without EGA services, which leaves the registers as they were.
std::optional<std::uint8_t> GetFontLastRow();
// Service 0x12 with BL = 0x10 and BH preset to 0xFF: true when BH comes back changed.
bool EgaInformationAnswers();

// Service 0x03: the cursor of a page (only page 0 exists; others read as page 0). The first
// call asks the terminal where its cursor stands (a cursor position report, with a short
// time-out); without an answer the cursor starts at column 0 of the last row.
struct CursorInfo {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    std::uint16_t shape = 0x0607; // start line in the high byte, end line in the low byte
};
CursorInfo GetCursor(std::uint8_t page);
// Service 0x02: places the cursor of page 0 (other pages are ignored). A place off the screen
// (a row at or below the row count) hides the cursor, as on the PC.
void SetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column);
// Service 0x01: start and end lines; bit 5 of the start line (0x2000) switches the cursor off.
// The terminal keeps its own cursor style; only on and off are shown.
void SetCursorShape(std::uint16_t shape);

// Service 0x08: character and attribute at the cursor of a page (unknown cells and places off
// the screen read as a space in attribute 7).
struct CharAndAttr {
    std::uint8_t character = 0x20;
    std::uint8_t attribute = 0x07;
};
CharAndAttr ReadCharAndAttr(std::uint8_t page);

// Service 0x06: scrolls a window up by lines (0 blanks it), filling with fillAttr.
void ScrollWindowUp(std::uint8_t lines, std::uint8_t fillAttr, std::uint8_t top, std::uint8_t left,
                    std::uint8_t bottom, std::uint8_t right);

// Service 0x10 subfunction 0x03: BL = 1 lets attribute bit 7 blink, BL = 0 makes it select a
// bright background. The BIOS starts with blinking on.
void SetBlinkEnabled(bool blink);
bool BlinkEnabled();

// The CGA mode-control port 0x3D8 (0x05 display off, 0x2D on): nothing to switch on a
// terminal, kept so the copy takes the same path; the last value written is remembered.
void WriteCgaModeControl(std::uint8_t value);
std::uint8_t LastCgaModeControl();

// Where the terminal's cursor stood at start, when it was read before the program first placed
// the cursor (the renderer then knows it need not place it); nullopt otherwise.
std::optional<CursorInfo> StartCursor();

// Whether the cursor shows at the moment (on the screen and not switched off), and a count
// that changes whenever the program places it, for the renderer.
bool CursorShows();
std::uint64_t CursorMoves();

// Starts the video services afresh on the given adapter with rows text rows, the cursor at
// (cursorRow, 0), blinking on; the terminal is not asked anything (tests).
void ResetVideo(VideoAdapter adapter, int rows, int cursorRow = 0);

} // namespace platform
