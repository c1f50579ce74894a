// Code page 437 shown on a UTF-8 terminal: the PC's glyphs for its control and upper bytes.
#pragma once

#include <string>
#include <string_view>

namespace wendimar {

// The text as UTF-8 for a terminal. Bytes 0x20-0x7E stay; BEL, BS, TAB, LF and CR stay
// controls (the PC's console acted on them too); every other byte becomes its CP437 glyph.
std::string Cp437ToUtf8(std::string_view text);

} // namespace wendimar
