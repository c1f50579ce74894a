// The display state of a program: adapter, text rows, where text memory is, the DOS screen's
// attribute and cursor shape, the blank line for centred writes, and the blink mode.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

// A real-mode segment:offset address; what it names here is text memory, never dereferenced.
struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    bool operator==(const FarPointer&) const = default;
};

enum : std::uint8_t {
    AdapterMonochrome = 0,
    AdapterCga = 1, // a colour adapter without EGA services
    AdapterEga = 2, // EGA or VGA
};

inline constexpr std::uint16_t MonochromeSegment = 0xB000, ColourSegment = 0xB800;
inline constexpr std::uint16_t RowBytes = 160;
inline constexpr std::uint16_t NoCursorShape = 0xFFFF;
inline constexpr std::size_t MaxBlankWidth = 80;

struct DisplayState {
    FarPointer ScreenPtr;       // 0xB000:0 in video mode 7, else 0xB800:0; 0:0 until set up
    std::uint16_t VideoSeg = 0; // the same segment, for the direct writer
    std::uint8_t Rows = 25;     // text rows (25, 43, 50 ...)
    std::uint8_t DosAttr = 7;   // the attribute found on the screen at start-up
    std::uint16_t ScreenBytes = 25 * RowBytes;
    std::uint8_t Adapter = AdapterEga;
    std::uint16_t CursorShape = NoCursorShape;               // start and end lines read at start-up
    std::string BlankLine = std::string(MaxBlankWidth, ' '); // its length (1-80): the blank width
    bool BlinkOn = true; // bit 7 blinks (false: it selects a bright background)
};

// The program's display state (one per program, filled at start-up).
extern DisplayState display;

// Module start-up: Rows (and ScreenBytes) from the row-count service; ScreenPtr := 0:0;
// DosAttr := the console's current text attribute.
void InitDisplay();

// Once before the first screen: DosAttr := ReadDosAttr; CursorShape := the cursor shape of the
// active page; DetectAdapter; VideoSeg := ScreenPtr's segment; BlankLine := 80 spaces.
void SetupDisplay();

// Video mode 7: monochrome at 0xB000, 25 rows. Otherwise 0xB800, Adapter 2 when the EGA
// information service answers, else 1, and the rows again from the row-count service.
void DetectAdapter();

// The attribute of column 1 of the row above the cursor (the cursor is put back).
std::uint8_t ReadDosAttr();

// The row count of the font-information service: the last row + 1, with 44 taken as 43 and
// 51 as 50 (services that give the count itself); 25 when the service does not answer.
std::uint8_t RowCountFromService();

// Sets the blank width (BlankLine := that many spaces), held to 1..80.
void SetBlankWidth(int width);

} // namespace toolkit
