// Korvan's ColourBlock (also carried by Dobbrin): the shared part, the monochrome set and the
// seven function-key labels.
#include "toolkit/colour_block.h"

namespace toolkit {

namespace {

struct KorvanColourBlock {
    std::uint8_t marker[ColourMarkerSize];
    std::uint8_t colours[4];
    std::uint8_t unused11;
    std::uint8_t savedSet[4];
    std::uint8_t unused16[2];
    std::uint8_t monochromeFlag;
    std::uint8_t monochromeSet[4];
    std::uint8_t unused23;
    std::uint8_t keyLabels[KeyLabelCount][KeyLabelSize]; // length byte, text, zeros
};
static_assert(sizeof(KorvanColourBlock) == KorvanColourBlockSize);

// See colour_block_short.cpp for why it is volatile data written byte by byte.
[[gnu::used]] volatile KorvanColourBlock korvanColourBlock = {
    {'C', 'O', 'L', 'O', 'R', 'S', ':'},
    {0x02, 0x0E, 0x60, 0x70},
    0,
    {0x0B, 0x0E, 0x17, 0x70},
    {0, 0},
    0,
    {0x07, 0x0F, 0x07, 0x70},
    0,
    {
        {10, ' ', 'F', '1', ' ', 'H', 'e', 'l', 'p', ' ', ' '},
        {9, 'F', '2', ' ', 'D', 'O', 'S', ' ', ' ', ' '},
        {11, 'F', '3', ' ', 'S', 'e', 't', 'u', 'p', ' ', ' ', ' '},
        {10, 'F', '5', ' ', 'T', 'e', 's', 't', ' ', ' ', ' '},
        {14, 'F', '7', ' ', 'S', 'e', 'n', 'd', ' ', 'F', 'i', 'l', 'e', ' ', ' '},
        {12, 'F', '9', ' ', 'T', 'o', ' ', 'F', 'i', 'l', 'e', ' ', ' '},
        {11, '<', 'E', 's', 'c', '>', ' ', 'Q', 'u', 'i', 't', ' '},
    },
};

} // namespace

void UseKorvanColourBlock() {
    InstallColourBlock(reinterpret_cast<volatile std::uint8_t*>(&korvanColourBlock),
                       sizeof korvanColourBlock);
}

} // namespace toolkit
