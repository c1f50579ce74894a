// The PC's text memory, owned by the platform layer: Rows x 80 cells of a character (code page
// 437) and an attribute, laid out as on the PC (character byte, then attribute byte). Cells the
// program never wrote are "unknown": they read as a space in attribute 7 and are never drawn,
// so the shell's text on the terminal stays where the program did not write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

inline constexpr int TextColumns = 80;
inline constexpr std::size_t TextRowBytes = 2 * TextColumns;
// The value an unknown cell reads as: a space in attribute 7.
inline constexpr std::uint8_t BlankCharacter = 0x20, BlankAttribute = 0x07;

// The number of text rows, fixed at the first use of the video services (VideoTextRows in
// video_bios.h), which also starts showing text memory on the terminal.
int TextRows();
std::size_t TextMemoryBytes();

// Stores count bytes from byteOffset on, as a direct write into text memory does. Bytes that
// would fall past the end of text memory are dropped. Every cell touched becomes known.
void StoreTextMemory(std::size_t byteOffset, const std::uint8_t* bytes, std::size_t count);
// Copies count bytes from byteOffset on into out; bytes past the end of text memory read as
// a blank cell (space, attribute 7), as unknown cells do.
void LoadTextMemory(std::size_t byteOffset, std::uint8_t* out, std::size_t count);

// Whole screen images (saving the screen before a child program, showing a composed screen).
// SaveTextImage copies count bytes from the start of text memory and, when known is not null,
// one flag per cell (1 where the cell was written). RestoreTextImage stores count bytes from the
// start; with a mask, a cell flagged 0 that is still unknown and still reads as a blank in the
// image stays unknown, so a screen saved and shown again leaves the shell's text alone.
void SaveTextImage(std::uint8_t* out, std::size_t count, std::uint8_t* known);
void RestoreTextImage(const std::uint8_t* image, std::size_t count, const std::uint8_t* known);

// BIOS video service 0x06: the window rows top..bottom, columns left..right (0-based,
// inclusive, clipped to the screen) moves up by lines; the rows it leaves become spaces in
// fillAttr. lines 0, or at least the window's height, blanks the whole window.
void ScrollTextWindowUp(int top, int left, int bottom, int right, int lines, std::uint8_t fillAttr);

// A scroll of full-width rows top..bottom (0-based, inclusive) up by lines, for the renderer to
// repeat on the terminal so that unknown cells (the shell's text) move along.
struct TextScroll {
    int top = 0;
    int bottom = 0;
    int lines = 0;
    bool operator==(const TextScroll&) const = default;
};

// What the renderer reads: the bytes, one known flag (0 or 1) per cell, and the full-width
// scrolls since the renderer last took them (in order; consecutive scrolls of one region merged).
struct TextMemoryView {
    int rows = 0;
    const std::uint8_t* bytes = nullptr; // rows * 160
    const std::uint8_t* known = nullptr; // rows * 80
};
TextMemoryView ViewTextMemory();
// Changes whenever text memory changes, so a flush with nothing new costs nothing.
std::uint64_t TextMemoryGeneration();
std::span<const TextScroll> PendingTextScrolls();
// False when more scrolls came than could be kept (the renderer then redraws what it knows).
bool PendingTextScrollsComplete();
void ClearPendingTextScrolls();

// Starts text memory afresh with rows rows, all unknown (tests; programs size it on first use).
void ResetTextMemory(int rows);

} // namespace platform
