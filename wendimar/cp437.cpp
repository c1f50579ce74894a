/*
 * Turns CP437 text into UTF-8 byte by byte, passing printable ASCII and five working controls
 * through and replacing everything else, 0x7F included, with its glyph.
 */
#include "wendimar/cp437.h"

#include "platform/cp437.h"

namespace wendimar {
namespace {

bool KeptAsControl(unsigned char b) { return b == 0x07 || b == 0x08 || b == 0x09 || b == 0x0A || b == 0x0D; }

} // namespace

std::string Cp437ToUtf8(std::string_view text) {
    std::string out;
    // A first guess only; the string grows if glyphs need more.
    out.reserve(text.size() + text.size() / 2);
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 0x20 && b < 0x7F) || KeptAsControl(b))
            out += c;
        else
            platform::AppendUtf8(out, platform::Cp437GlyphToUnicode(b));
    }
    return out;
}

} // namespace wendimar
