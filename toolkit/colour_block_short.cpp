// The short ColourBlock of Vedrel and Tarnwick: the marker and the four colours.
#include "toolkit/colour_block.h"

namespace toolkit {

namespace {

// Written byte by byte in writable (volatile) data, so the bytes stand once in the image's
// initialised data, where Korvan can rewrite them, and the compiler can neither fold the
// marker into code nor merge or duplicate it.
[[gnu::used]] volatile std::uint8_t shortColourBlock[ShortColourBlockSize] = {
    'C', 'O', 'L', 'O', 'R', 'S', ':', 0x02, 0x0E, 0x60, 0x70,
};

} // namespace

void UseShortColourBlock() {
    InstallColourBlock(shortColourBlock, sizeof shortColourBlock);
}

} // namespace toolkit
