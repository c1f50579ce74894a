// Cell-level helpers shared by the screen writers (not for programs).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "toolkit/attributes.h"
#include "toolkit/screen_buffer.h"

namespace toolkit {

// Every writer cuts its text to this many characters (cells).
inline constexpr std::size_t MaxTextCells = 80;
// A ShortString holds at most this many characters.
inline constexpr std::size_t MaxShortString = 255;

// Stores cells into a screen buffer at byte offsets, dropping any that would fall outside it,
// and marks them written.
class CellWriter {
  public:
    explicit CellWriter(ScreenBuffer& buffer) : buffer_(buffer) {}
    void Store(std::ptrdiff_t offset, std::uint8_t character, std::uint8_t attr) {
        if (offset < 0 || buffer_.bytes == nullptr) return;
        const auto at = static_cast<std::size_t>(offset);
        if (at < buffer_.size) buffer_.bytes[at] = character;
        if (at + 1 < buffer_.size) buffer_.bytes[at + 1] = attr;
        if (at < buffer_.size && at / 2 < buffer_.known.size()) buffer_.known[at / 2] = 1;
    }

  private:
    ScreenBuffer& buffer_;
};

// Calls fn(k) for the k in first..last whose cell, at cell index indexOfFirst + step * (k -
// first), lies inside a buffer of cells cells; so a huge or far-off run costs nothing.
template <class Fn>
void ForEachInside(std::int64_t first, std::int64_t last, std::int64_t indexOfFirst,
                   std::int64_t step, std::int64_t cells, Fn&& fn) {
    if (first > last || cells <= 0 || step <= 0) return;
    const auto floorDiv = [](std::int64_t a, std::int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
    };
    const std::int64_t lo = std::max<std::int64_t>(0, -floorDiv(indexOfFirst, step));
    const std::int64_t hi =
        std::min<std::int64_t>(last - first, floorDiv(cells - 1 - indexOfFirst, step));
    for (std::int64_t i = lo; i <= hi; ++i)
        fn(first + i);
}

// Walks an attributed string (cut to a ShortString's length): calls cell(character, attr) for
// each character that takes a cell, at most MaxTextCells of them. A 0xFF takes the next byte
// with it (0xFE: back to the base attribute, else the new attribute); a 0xFF at the very end
// has no partner and ends the string.
template <class CellFn> void ForEachAttrCell(std::string_view s, CellFn&& cell) {
    s = s.substr(0, MaxShortString);
    std::uint8_t base = DefaultBaseAttr;
    if (s.size() >= 2 && s[0] == AttrLead && s[1] != AttrBase)
        base = static_cast<std::uint8_t>(s[1]);
    std::uint8_t current = base;
    std::size_t cells = 0;
    for (std::size_t i = 0; i < s.size() && cells < MaxTextCells; ++i) {
        if (s[i] == AttrLead) {
            if (i + 1 >= s.size()) break;
            const char code = s[++i];
            current = code == AttrBase ? base : static_cast<std::uint8_t>(code);
            continue;
        }
        cell(static_cast<std::uint8_t>(s[i]), current);
        ++cells;
    }
}

} // namespace toolkit
