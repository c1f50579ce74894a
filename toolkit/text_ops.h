// Text operations of the page programs: tab expansion, replacement, hex words, far pointers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// s with each TAB expanded to tabWidth - (col mod tabWidth) spaces, col being the zero-based
// output column before it; a CR sets the column back to 0. column is the one-based column where
// s starts and becomes the one-based column after it, so a line can be expanded in pieces.
// The result may be longer than 255 characters: nothing of the text is dropped. A tabWidth
// below 1 counts as 1.
std::string ExpandTabs(std::string_view s, int tabWidth, int& column);

// Replaces every occurrence of find in s by replaceWith, both cut to 80 characters, s kept
// within 255; an empty find makes s := replaceWith.
void ReplaceAll(std::string_view find, std::string_view replaceWith, std::string& s);

// Four upper-case hexadecimal digits: HexByte of the high byte, then of the low byte.
std::string HexWord(std::uint16_t w);

// A real-mode far pointer: the address is segment * 16 + offset.
struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    bool operator==(const FarPointer&) const = default;
};

// "SSSS:OOOO": HexWord of the segment, ":" and HexWord of the offset.
std::string PointerText(FarPointer p);

// The same address with an offset below 16, so that positions in one buffer compare as plain
// offsets: the segment grows by offset div 16 (16-bit, wrapping) and the offset keeps its low
// four bits.
void NormalizePointer(FarPointer& p);

// The text of b - a spaces (empty when b <= a; at most 255).
std::string SpaceRun(int a, int b);

} // namespace toolkit
