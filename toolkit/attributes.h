// Attribute bytes: bits 0-3 the foreground colour, bits 4-6 the background colour, bit 7
// blinking (or a bright background while blinking is off). Colours are the sixteen PC text
// colours, 0 (black) to 15 (white).
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

constexpr bool IsBlinkAttr(std::uint8_t a) {
    return (a & 0x80) != 0;
}
constexpr std::uint8_t WithBlink(std::uint8_t a) {
    return static_cast<std::uint8_t>(a | 0x80);
}
constexpr bool HasBlackForeground(std::uint8_t a) {
    return (a & 0x0F) == 0;
}
constexpr std::uint8_t BackgroundOf(std::uint8_t a) {
    return (a >> 4) & 7;
}
constexpr std::uint8_t ForegroundOf(std::uint8_t a) {
    return a & 0x0F;
}
// A background above 7 loses its top bit: MakeAttr never sets bit 7.
constexpr std::uint8_t MakeAttr(std::uint8_t fg, std::uint8_t bg) {
    return static_cast<std::uint8_t>(((bg << 4) & 0x7F) | (fg & 0x0F));
}

// Attributed strings: the pair AttrLead, a switches the following characters to attribute a;
// the pair AttrLead, AttrBase switches back to the base attribute (that of a pair at the very
// start of the string, else 7).
inline constexpr char AttrLead = '\xFF';
inline constexpr char AttrBase = '\xFE';
inline constexpr std::uint8_t DefaultBaseAttr = 0x07;

// The two characters AttrLead, attr, for building attributed strings.
inline std::string AttrCode(std::uint8_t attr) {
    return std::string{AttrLead, static_cast<char>(attr)};
}

} // namespace toolkit
