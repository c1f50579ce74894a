/*
 * Expands tabs, replaces text within a 255-character limit, and formats and normalizes
 * segment:offset pointers. ExpandTabs carries its state in the caller's column, so the pieces of a
 * line must be passed in order; the other routines keep nothing between calls.
 */
#include "toolkit/text_ops.h"

#include <algorithm>

#include "toolkit/strings.h"

namespace toolkit {

namespace {

constexpr std::size_t ShortStringMax = 255;
constexpr std::size_t ReplaceTextMax = 80;

} // namespace

std::string ExpandTabs(std::string_view s, int tabWidth, int& column) {
    const int width = std::max(tabWidth, 1);
    int col = std::max(column - 1, 0);
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        if (c == '\t') {
            // With width 8 and col 3 this gives 5 spaces; at col 8 it gives 8, so a tab always
            // advances at least one column.
            const int spaces = width - col % width;
            out.append(static_cast<std::size_t>(spaces), ' ');
            col += spaces;
        } else {
            out.push_back(c);
            col = c == '\r' ? 0 : col + 1;
        }
    }
    column = col + 1;
    return out;
}

void ReplaceAll(std::string_view find, std::string_view replaceWith, std::string& s) {
    find = CutTo(find, ReplaceTextMax);
    replaceWith = CutTo(replaceWith, ReplaceTextMax);
    if (find.empty()) {
        s = std::string(replaceWith);
        return;
    }
    if (s.size() > ShortStringMax) s.resize(ShortStringMax);
    // The search goes on after the text just inserted, never inside it: a replacement that
    // holds the searched text would otherwise be found again without end.
    for (std::size_t at = s.find(find); at != std::string::npos;
         at = s.find(find, at + replaceWith.size())) {
        s.replace(at, find.size(), replaceWith);
        // Text pushed past 255 is lost before it is searched. If the cut leaves s shorter than the
        // next start position, find returns npos and the loop ends.
        if (s.size() > ShortStringMax) s.resize(ShortStringMax);
    }
}

std::string HexWord(std::uint16_t w) {
    return HexByte(static_cast<std::uint8_t>(w >> 8)) + HexByte(static_cast<std::uint8_t>(w));
}

std::string PointerText(FarPointer p) {
    return HexWord(p.segment) + ":" + HexWord(p.offset);
}

void NormalizePointer(FarPointer& p) {
    // The segment must be updated while the offset is still whole: 1234:0056 becomes 1239:0006.
    p.segment = static_cast<std::uint16_t>(p.segment + (p.offset >> 4));
    p.offset = static_cast<std::uint16_t>(p.offset & 0x0F);
}

std::string SpaceRun(int a, int b) {
    if (b <= a) return {};
    return std::string(std::min<std::size_t>(static_cast<std::size_t>(b - a), ShortStringMax), ' ');
}

} // namespace toolkit
