// Screen buffers: off-screen images of text memory in which whole screens are composed and then
// shown in one copy. Rows and columns count from 1. Every writer clips at the end of the
// buffer (and before its start); nothing reads or writes outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace toolkit {

// A block of display.ScreenBytes bytes laid out like text memory (character, attribute, ...;
// 160 bytes a row), and one flag per cell: 0 only where SaveScreen found a cell the program
// never wrote, which ShowScreenBuffer then leaves alone unless it was written since.
struct ScreenBuffer {
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::vector<std::uint8_t> known;
    explicit operator bool() const { return bytes != nullptr; }
};

// False, with nothing allocated, when the largest free heap block is smaller than ScreenBytes;
// else buffer gets ScreenBytes bytes (zeros; a block it held before is released) and true.
bool AllocScreenBuffer(ScreenBuffer& buffer);
void FreeScreenBuffer(ScreenBuffer& buffer);

// Copies ScreenBytes bytes (at most the buffer's size) from the buffer to text memory, and
// back. On Adapter 1 the display is switched off (0x05 to port 0x3D8) before the copy and on
// (0x2D) after it, so the copy causes no snow.
void ShowScreenBuffer(const ScreenBuffer& buffer);
void SaveScreen(ScreenBuffer& buffer);

// Every cell a space in attr.
void ClearScreenBuffer(ScreenBuffer& buffer, std::uint8_t attr);
// Stores cell (character in the low byte, attribute in the high byte) count times from byte
// offset on.
void FillCells(ScreenBuffer& buffer, std::size_t offset, std::size_t count, std::uint16_t cell);
// The byte offset of (row, col) in a screen image (negative left of row 1, column 1).
constexpr std::ptrdiff_t CellOffset(int row, int col) {
    return (static_cast<std::ptrdiff_t>(row) - 1) * 160 +
           (static_cast<std::ptrdiff_t>(col) - 1) * 2;
}

// The first 80 characters of s from (row, col) on in attr; text runs on into the next row.
void PutText(ScreenBuffer& buffer, std::string_view s, int row, int col, std::uint8_t attr);
// An attributed string from (row, col) on (pairs 0xFF, a take no cells; see attributes.h); at
// most 80 cells are written, and a 0xFF at the very end is ignored.
void PutAttrText(ScreenBuffer& buffer, std::string_view s, int row, int col);
// When width is not 0, width spaces in attr from column 41 - width div 2; then the first 80
// characters of s from column 41 - (their length) div 2.
void PutCentred(ScreenBuffer& buffer, std::string_view s, int row, std::uint8_t attr, int width);

} // namespace toolkit
