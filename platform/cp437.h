// Code page 437, the PC's character set, to Unicode and UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a code page 437 byte as text: 0x00-0x7F are ASCII (control codes
// stay control codes, so a line end is still a line end), 0x80-0xFF the PC's letters, box
// drawing, shades and symbols (0xFF is the no-break space).
char32_t Cp437ToUnicode(std::uint8_t byte);

// The glyph a PC display shows for a byte in text memory, where every value is a picture:
// 0x00 is blank, 0x01-0x1F and 0x7F are the PC's symbols (smileys, card suits, arrows, house).
// Never a control character, so the result can always be sent to a terminal.
char32_t Cp437GlyphToUnicode(std::uint8_t byte);

// The code page 437 byte that shows a Unicode character (either table above), if there is one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t code);

// Appends the UTF-8 form of code; values that are not Unicode scalars (surrogates, above
// U+10FFFF) append U+FFFD.
void AppendUtf8(std::string& out, char32_t code);

// Code page 437 text as UTF-8 text (Cp437ToUnicode for every byte).
std::string Cp437ToUtf8(std::string_view text);

} // namespace platform
