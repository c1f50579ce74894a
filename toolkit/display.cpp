/*
 * Fills the one global DisplayState from BIOS answers, in two stages. InitDisplay gives the row
 * count and the console attribute but no screen address. SetupDisplay then reads the screen's own
 * attribute and cursor shape and lets DetectAdapter choose the segment, which has to happen before
 * VideoSeg is copied from ScreenPtr.
 */
#include "toolkit/display.h"

#include <algorithm>

#include "platform/crt.h"
#include "platform/video_bios.h"

namespace toolkit {

DisplayState display;

namespace {

void TakeRowCount() {
    display.Rows = RowCountFromService();
    // Kept in step with Rows: 25 rows give 4000 bytes, and even 255 rows give 40800, which still
    // fits 16 bits.
    display.ScreenBytes = static_cast<std::uint16_t>(display.Rows * RowBytes);
}

} // namespace

std::uint8_t RowCountFromService() {
    const auto lastRow = platform::GetFontLastRow();
    if (!lastRow) return 25;
    int rows = *lastRow + 1;
    // An answer of 43 becomes 44 here and goes back to 43, while a true last row of 42 becomes 43
    // and passes unchanged.
    if (rows == 44) rows = 43;
    if (rows == 51) rows = 50;
    return static_cast<std::uint8_t>(std::min(rows, 255));
}

void InitDisplay() {
    TakeRowCount();
    display.ScreenPtr = FarPointer{};
    display.DosAttr = platform::CrtTextAttr();
}

void DetectAdapter() {
    if (platform::GetVideoMode().mode == 7) {
        display.ScreenPtr = FarPointer{MonochromeSegment, 0};
        display.Adapter = AdapterMonochrome;
        display.Rows = 25;
        display.ScreenBytes = 4000;
        return;
    }
    display.ScreenPtr = FarPointer{ColourSegment, 0};
    display.Adapter = platform::EgaInformationAnswers() ? AdapterEga : AdapterCga;
    TakeRowCount();
}

std::uint8_t ReadDosAttr() {
    const platform::CursorInfo cursor = platform::GetCursor(0);
    // The BIOS reads the cell under the cursor, hence the move and the move back. On row 0 there
    // is no row above, so row 0 itself is read.
    const std::uint8_t above = cursor.row > 0 ? static_cast<std::uint8_t>(cursor.row - 1) : 0;
    platform::SetCursorPosition(0, above, 0);
    const platform::CharAndAttr cell = platform::ReadCharAndAttr(0);
    platform::SetCursorPosition(0, cursor.row, cursor.column);
    return cell.attribute;
}

void SetupDisplay() {
    display.DosAttr = ReadDosAttr();
    const std::uint8_t page = platform::GetVideoMode().page;
    display.CursorShape = platform::GetCursor(page).shape;
    DetectAdapter();
    display.VideoSeg = display.ScreenPtr.segment;
    display.BlankLine.assign(MaxBlankWidth, ' ');
}

void SetBlankWidth(int width) {
    display.BlankLine.assign(static_cast<std::size_t>(std::clamp<int>(width, 1, MaxBlankWidth)),
                             ' ');
}

} // namespace toolkit
