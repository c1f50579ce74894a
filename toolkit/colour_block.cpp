/*
 * Serves the screen colours and key labels from one byte array, reached through block. Every read
 * and write goes straight to that array, so a changed colour shows at the next read. The functions
 * for Korvan's extra fields check blockSize first, because the short block ends at offset 10.
 */
#include "toolkit/colour_block.h"

#include <algorithm>

namespace toolkit {

namespace {

// Until a program installs its block: the initial colours, and zeros where the marker goes,
// so this stand-in never counts as a block in the image.
volatile std::uint8_t standIn[ShortColourBlockSize] = {0, 0, 0, 0, 0, 0, 0, 0x02, 0x0E, 0x60, 0x70};

volatile std::uint8_t* block = standIn;
std::size_t blockSize = ShortColourBlockSize;
bool installed = false;

} // namespace

void InstallColourBlock(volatile std::uint8_t* bytes, std::size_t size) {
    // A refused block leaves the previous one in use, so offsets 7-10, which ColourOf reads
    // unchecked, are present in either case.
    if (bytes == nullptr || size < ShortColourBlockSize) return;
    block = bytes;
    blockSize = size;
    installed = true;
}

bool ColourBlockInstalled() {
    return installed;
}

bool HasKorvanLayout() {
    return blockSize >= KorvanColourBlockSize;
}

std::uint8_t ColourOf(ScreenColour which) {
    return block[static_cast<std::size_t>(which)];
}

void SetColour(ScreenColour which, std::uint8_t attr) {
    block[static_cast<std::size_t>(which)] = attr;
}

std::string ColourBlockMarker() {
    if (!installed) return {};
    std::string marker(ColourMarkerSize, '\0');
    for (std::size_t i = 0; i < ColourMarkerSize; ++i)
        marker[i] = static_cast<char>(block[i]);
    return marker;
}

std::string ColourBytes() {
    return {static_cast<char>(PlainAttr()), static_cast<char>(EmphasizedAttr()),
            static_cast<char>(FrameAttr()), static_cast<char>(ReversedAttr())};
}

std::uint8_t ColourBlockByte(std::size_t i) {
    return i < blockSize ? block[i] : 0;
}

std::size_t ColourBlockSize() {
    return blockSize;
}

void TakeMonochromeSet() {
    if (!HasKorvanLayout()) return;
    // Saving comes before the overwrite below, or the configured colours would be lost. A second
    // call before GiveBackMonochromeSet would save the monochrome set over them.
    for (std::size_t i = 0; i < 4; ++i)
        block[SavedSetOffset + i] = block[7 + i];
    block[MonochromeFlagOffset] = MonochromeInForce;
    for (std::size_t i = 0; i < 4; ++i)
        block[7 + i] = block[MonochromeSetOffset + i];
}

void GiveBackMonochromeSet() {
    if (!HasKorvanLayout()) return;
    // Relies on an earlier TakeMonochromeSet: the saved set is copied back without a look at the
    // flag.
    for (std::size_t i = 0; i < 4; ++i)
        block[7 + i] = block[SavedSetOffset + i];
    block[MonochromeFlagOffset] = 0;
}

bool MonochromeSetInForce() {
    return HasKorvanLayout() && block[MonochromeFlagOffset] == MonochromeInForce;
}

std::string FunctionKeyLabel(std::size_t index) {
    if (!HasKorvanLayout() || index >= KeyLabelCount) return {};
    const std::size_t at = KeyLabelsOffset + index * KeyLabelSize;
    // Index 2 starts at 24 + 2 * 16 = 56, with its text from 57; the cap keeps a length byte above
    // 15 from reaching into the next label.
    const std::size_t length = std::min<std::size_t>(block[at], KeyLabelMaxLength);
    std::string label(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        label[i] = static_cast<char>(block[at + 1 + i]);
    return label;
}

void SetFunctionKeyLabel(std::size_t index, std::string_view text) {
    if (!HasKorvanLayout() || index >= KeyLabelCount) return;
    text = text.substr(0, KeyLabelMaxLength);
    const std::size_t at = KeyLabelsOffset + index * KeyLabelSize;
    block[at] = static_cast<std::uint8_t>(text.size());
    // All 15 places are written, so a shorter label leaves nothing of the former one behind.
    for (std::size_t i = 0; i < KeyLabelMaxLength; ++i)
        block[at + 1 + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

} // namespace toolkit
