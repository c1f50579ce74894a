/*
 * Keeps screen images in memory as two-byte cells, character then attribute, and copies them to
 * and from text memory. AllocScreenBuffer must succeed before a save or show does anything; both
 * return at once on an empty buffer. The drawing functions change only the buffer, through a
 * CellWriter, so nothing appears until ShowScreenBuffer. Beside the bytes runs the known list,
 * with one flag per cell.
 */
#include "toolkit/screen_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"
#include "platform/text_memory.h"
#include "platform/video_bios.h"
#include "toolkit/attributes.h"
#include "toolkit/display.h"
#include "toolkit/screen_cells.h"

namespace toolkit {

namespace {

constexpr std::uint8_t CgaDisplayOff = 0x05, CgaDisplayOn = 0x2D;

std::size_t ImageBytes(const ScreenBuffer& buffer) {
    // The display size may differ from the one at allocation, so the smaller of the two bounds the
    // copy.
    return std::min<std::size_t>(display.ScreenBytes, buffer.size);
}

} // namespace

bool AllocScreenBuffer(ScreenBuffer& buffer) {
    const std::size_t bytes = display.ScreenBytes;
    if (platform::LargestFreeBlock() < bytes) return false;
    auto* block = static_cast<std::uint8_t*>(platform::Allocate(bytes));
    if (block == nullptr) return false;
    // The old block is given up only once the new one is in hand, so a failed call leaves the
    // buffer as it was.
    FreeScreenBuffer(buffer);
    std::memset(block, 0, bytes);
    buffer.bytes = block;
    buffer.size = bytes;
    // Rounded up so that an odd last byte has a flag too: 4000 bytes take 2000 flags, 4001 take
    // 2001.
    buffer.known.assign((bytes + 1) / 2, 1);
    return true;
}

void FreeScreenBuffer(ScreenBuffer& buffer) {
    if (buffer.bytes != nullptr) platform::Release(buffer.bytes, buffer.size);
    buffer = ScreenBuffer{};
}

void ShowScreenBuffer(const ScreenBuffer& buffer) {
    if (!buffer) return;
    const bool cga = display.Adapter == AdapterCga;
    // CGA shows snow when its memory is accessed during display, so the picture is off for the
    // copy.
    if (cga) platform::WriteCgaModeControl(CgaDisplayOff);
    // The flags are handed over only when they cover all cells copied; a shorter list would be
    // read past its end.
    platform::RestoreTextImage(buffer.bytes, ImageBytes(buffer),
                               buffer.known.size() * 2 >= ImageBytes(buffer) ? buffer.known.data()
                                                                             : nullptr);
    if (cga) platform::WriteCgaModeControl(CgaDisplayOn);
}

void SaveScreen(ScreenBuffer& buffer) {
    if (!buffer) return;
    const bool cga = display.Adapter == AdapterCga;
    if (cga) platform::WriteCgaModeControl(CgaDisplayOff);
    // Gives the save one flag per cell to write to, whatever length the list had.
    buffer.known.resize((buffer.size + 1) / 2, 1);
    platform::SaveTextImage(buffer.bytes, ImageBytes(buffer), buffer.known.data());
    if (cga) platform::WriteCgaModeControl(CgaDisplayOn);
}

void ClearScreenBuffer(ScreenBuffer& buffer, std::uint8_t attr) {
    // Attribute in the high byte, character in the low: 0x1F gives 0x1F20.
    FillCells(buffer, 0, buffer.size / 2, static_cast<std::uint16_t>(attr << 8 | ' '));
}

void FillCells(ScreenBuffer& buffer, std::size_t offset, std::size_t count, std::uint16_t cell) {
    if (offset >= buffer.size) return;
    CellWriter writer(buffer);
    const auto character = static_cast<std::uint8_t>(cell & 0xFF);
    const auto attr = static_cast<std::uint8_t>(cell >> 8);
    // offset is in bytes but count in cells: at offset 3990 of 4000, (10 + 1) / 2 leaves 5 cells.
    count = std::min(count, (buffer.size - offset + 1) / 2);
    for (std::size_t i = 0; i < count; ++i)
        writer.Store(static_cast<std::ptrdiff_t>(offset + 2 * i), character, attr);
}

void PutText(ScreenBuffer& buffer, std::string_view s, int row, int col, std::uint8_t attr) {
    s = s.substr(0, MaxTextCells);
    CellWriter writer(buffer);
    std::ptrdiff_t at = CellOffset(row, col);
    for (char c : s) {
        writer.Store(at, static_cast<std::uint8_t>(c), attr);
        at += 2;
    }
}

void PutAttrText(ScreenBuffer& buffer, std::string_view s, int row, int col) {
    CellWriter writer(buffer);
    std::ptrdiff_t at = CellOffset(row, col);
    ForEachAttrCell(s, [&](std::uint8_t character, std::uint8_t attr) {
        writer.Store(at, character, attr);
        at += 2;
    });
}

void PutCentred(ScreenBuffer& buffer, std::string_view s, int row, std::uint8_t attr, int width) {
    if (width != 0) {
        CellWriter writer(buffer);
        // Width 20 starts at column 31 and ends at 50. The band is written before the text, which
        // would otherwise be blanked.
        const std::ptrdiff_t start = CellOffset(row, 41 - width / 2);
        ForEachInside(0, std::int64_t{width} - 1, start / 2, 1,
                      static_cast<std::int64_t>(buffer.size / 2),
                      [&](std::int64_t i) { writer.Store(start + 2 * i, ' ', attr); });
    }
    // Cut before centring, so the column follows from the length really drawn: 10 characters start
    // at 41 - 5 = 36.
    s = s.substr(0, MaxTextCells);
    PutText(buffer, s, row, 41 - static_cast<int>(s.size()) / 2, attr);
}

} // namespace toolkit
