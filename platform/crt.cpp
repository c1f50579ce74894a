/*
 * Teletype-style output onto the text screen: a write reads the page 0 cursor once, moves a
 * 0-based copy of it while bytes go into text memory, and stores it back at the end. Written
 * cells, scrolled-in rows and the clear all take their colours from textAttr. The public calls
 * count from 1 and convert at the edge.
 */
#include "platform/crt.h"

#include <algorithm>

#include "platform/text_memory.h"
#include "platform/video_bios.h"

namespace platform {

namespace {

std::uint8_t textAttr = 0x07;

// The cursor as the routine works with it: 0-based and on the screen.
struct Place {
    int row = 0;
    int column = 0;
};

// Row 30 on a 25-row screen becomes 24, so offsets computed from the result stay on the screen.
Place CursorPlace() {
    const CursorInfo cursor = GetCursor(0);
    return Place{std::min<int>(cursor.row, TextRows() - 1),
                 std::min<int>(cursor.column, TextColumns - 1)};
}

void NextRow(Place& at) {
    if (at.row + 1 < TextRows()) {
        ++at.row;
        return;
    }
    ScrollTextWindowUp(0, 0, TextRows() - 1, TextColumns - 1, 1, textAttr);
}

} // namespace

std::uint8_t CrtTextAttr() {
    return textAttr;
}

void SetCrtTextAttr(std::uint8_t attr) {
    textAttr = attr;
}

void CrtGotoXY(int column, int row) {
    // Checked before the casts, since column 0 would become -1 and wrap to 255.
    if (column < 1 || column > TextColumns || row < 1 || row > TextRows()) return;
    SetCursorPosition(0, static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1));
}

int CrtWhereX() {
    return CursorPlace().column + 1;
}

int CrtWhereY() {
    return CursorPlace().row + 1;
}

void CrtWrite(std::string_view text) {
    if (text.empty()) return;
    Place at = CursorPlace();
    for (char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (byte) {
        case '\r':
            at.column = 0;
            break;
        case '\n':
            NextRow(at);
            break;
        case '\b':
            if (at.column > 0) --at.column;
            break;
        case '\a':
            break;
        default: {
            const std::uint8_t cell[2] = {byte, textAttr};
            StoreTextMemory(static_cast<std::size_t>(at.row) * TextRowBytes +
                                2 * static_cast<std::size_t>(at.column),
                            cell, 2);
            // The wrap comes as soon as column 79 is filled, so filling the bottom row scrolls at
            // once.
            if (++at.column == TextColumns) {
                at.column = 0;
                NextRow(at);
            }
        }
        }
    }
    SetCursorPosition(0, static_cast<std::uint8_t>(at.row), static_cast<std::uint8_t>(at.column));
}

void CrtClrScr() {
    const int rows = TextRows();
    // A line count of 0 blanks the whole window.
    ScrollTextWindowUp(0, 0, rows - 1, TextColumns - 1, 0, textAttr);
    SetCursorPosition(0, 0, 0);
}

} // namespace platform
