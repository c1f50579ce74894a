/*
 * Puts text, blank runs and cursor changes on the live display, with no screen buffer in between.
 * ClearCentred and WriteCentred both end in WriteAt, which picks by display.Adapter between
 * storing cells in text memory and the console routines. Row count, blank line and cursor shape
 * come from the shared display state, so that must be filled in first.
 */
#include "toolkit/screen_direct.h"

#include <algorithm>
#include <cstdint>

#include "platform/crt.h"
#include "platform/text_memory.h"
#include "platform/video_bios.h"
#include "toolkit/display.h"
#include "toolkit/screen_buffer.h"
#include "toolkit/screen_cells.h"

namespace toolkit {

namespace {

// The usual cursor shapes when none was read at start-up.
constexpr std::uint16_t CgaCursorShape = 0x0607, EgaCursorShape = 0x070A,
                        MonochromeCursorShape = 0x0C0D;

void StoreDirect(std::string_view s, int row, int col, std::uint8_t attr) {
    std::uint8_t cells[2 * MaxTextCells];
    std::ptrdiff_t at = CellOffset(row, col);
    std::size_t first = 0;
    if (at < 0) { // cells left of row 1, column 1 fall outside text memory
        // Offsets are even, so -at / 2 is the number of cells cut off: row 1, column -1 gives -4,
        // two characters are skipped and at becomes 0. A shorter s is skipped whole, and nothing
        // is stored.
        first = static_cast<std::size_t>(
            std::min<std::ptrdiff_t>(-at / 2, static_cast<std::ptrdiff_t>(s.size())));
        at += static_cast<std::ptrdiff_t>(2 * first);
    }
    std::size_t n = 0;
    for (std::size_t i = first; i < s.size(); ++i) {
        cells[n++] = static_cast<std::uint8_t>(s[i]);
        cells[n++] = attr;
    }
    if (n > 0 && at >= 0) platform::StoreTextMemory(static_cast<std::size_t>(at), cells, n);
}

} // namespace

void WriteAt(std::string_view s, int row, int col, std::uint8_t attr) {
    // StoreDirect relies on this cut: its array holds 80 cells and it does not check the length.
    s = s.substr(0, MaxTextCells);
    if (display.Adapter != AdapterCga) {
        StoreDirect(s, row, col, attr);
        return;
    }
    // Bit 7 of attr is dropped on this path: 0x9F becomes 0x1F.
    platform::SetCrtTextAttr(static_cast<std::uint8_t>((attr & 15) | ((attr >> 4) & 7) << 4));
    platform::CrtGotoXY(col, row);
    platform::CrtWrite(s);
}

void ClearCentred(int row, std::uint8_t attr) {
    WriteAt(display.BlankLine, row, 41 - static_cast<int>(display.BlankLine.size()) / 2, attr);
}

void WriteCentred(std::string_view s, int row, std::uint8_t attr, int width) {
    if (width != 0) {
        // Must come before ClearCentred, which writes display.BlankLine; the new width also stays
        // in force for later calls.
        SetBlankWidth(width);
        ClearCentred(row, attr);
    }
    s = s.substr(0, MaxTextCells);
    WriteAt(s, row, 41 - static_cast<int>(s.size()) / 2, attr);
}

void HideCursor() {
    platform::SetCursorPosition(0, display.Rows, 1);
}

void ClearToBottom(std::uint8_t attr) {
    platform::SetCrtTextAttr(attr);
    const int i = std::min(platform::CrtWhereY(), display.Rows - 1);
    platform::CrtGotoXY(1, i);
    // With 25 rows and the cursor on row 10 this writes 16 line ends: 15 reach row 25 and the last
    // one scrolls.
    for (int n = display.Rows - i + 1; n > 0; --n)
        platform::CrtWrite("\r\n");
    platform::CrtGotoXY(1, platform::CrtWhereY() - 1);
}

void RestoreDosScreen() {
    const int rows = display.Rows;
    platform::SetCursorPosition(0, static_cast<std::uint8_t>(std::max(rows - 2, 0)), 0);
    std::uint16_t shape = display.CursorShape;
    if (shape == NoCursorShape) {
        shape = display.Adapter == AdapterCga   ? CgaCursorShape
                : display.Adapter == AdapterEga ? EgaCursorShape
                                                : MonochromeCursorShape;
    }
    platform::SetCursorShape(shape);
    // These rows count from 0: with 25 rows the window is rows 23 and 24. The max keeps a very
    // small row count from wrapping to 254 or 255 in the cast.
    platform::ScrollWindowUp(1, display.DosAttr, static_cast<std::uint8_t>(std::max(rows - 2, 0)),
                             0, static_cast<std::uint8_t>(std::max(rows - 1, 0)), 79);
}

} // namespace toolkit
