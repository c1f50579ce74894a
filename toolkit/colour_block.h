// The ColourBlock: the record in a program's initialised data that holds its four screen
// colours, found inside the executable file by its marker and rewritten there by Korvan's
// reconfiguration. Its layout is fixed:
//
//   offset 0, 7 bytes   the marker text (no length byte)
//   7  Plain       ordinary text, menu entries, prompts                  (initially 0x02)
//   8  Emphasized  highlighted words, keys named in prompts             (0x0E)
//   9  Frame       frames, title lines, the function-key bar, status line (0x60)
//   10 Reversed    the selection bar and reversed text                  (0x70)
//
// Korvan's block (and the copy of Korvan's data in Dobbrin) goes on with working fields:
//   11 not used; 12-15 the saved set (the four configured attributes while the monochrome set is
//   in force); 16-17 not used; 18 the monochrome flag (7 while in force, else 0); 19-22 the
//   monochrome set (0x07 0x0F 0x07 0x70); 23 not used; 24 on, the seven function-key labels,
//   each a ShortString of up to 15 characters in 16 bytes.
//
// The marker must occur exactly once in each executable image, so no code spells it: code
// that needs the text (to search an executable) takes it from ColourBlockMarker().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

inline constexpr std::size_t ColourMarkerSize = 7;
inline constexpr std::size_t ShortColourBlockSize = 11;
inline constexpr std::size_t SavedSetOffset = 12, MonochromeFlagOffset = 18,
                             MonochromeSetOffset = 19, KeyLabelsOffset = 24;
inline constexpr std::size_t KeyLabelCount = 7, KeyLabelSize = 16, KeyLabelMaxLength = 15;
inline constexpr std::size_t KorvanColourBlockSize = KeyLabelsOffset + KeyLabelCount * KeyLabelSize;
inline constexpr std::uint8_t MonochromeInForce = 7;

// The four screen colours, by their offsets in the block.
enum class ScreenColour : std::uint8_t { Plain = 7, Emphasized = 8, Frame = 9, Reversed = 10 };

// The program picks its block once, at start-up, by calling one of these; each is defined in
// its own source file, so an executable links the data of only the one it calls:
// Vedrel and Tarnwick the short block, Korvan and Dobbrin Korvan's.
void UseShortColourBlock();
void UseKorvanColourBlock();

// Makes bytes (size bytes, laid out as above) the program's block; for the two above.
void InstallColourBlock(volatile std::uint8_t* bytes, std::size_t size);
// True once a block is installed. Until then the colours read as their initial values and
// writes go to a stand-in without a marker.
bool ColourBlockInstalled();
bool HasKorvanLayout();

std::uint8_t ColourOf(ScreenColour which);
void SetColour(ScreenColour which, std::uint8_t attr);
inline std::uint8_t PlainAttr() {
    return ColourOf(ScreenColour::Plain);
}
inline std::uint8_t EmphasizedAttr() {
    return ColourOf(ScreenColour::Emphasized);
}
inline std::uint8_t FrameAttr() {
    return ColourOf(ScreenColour::Frame);
}
inline std::uint8_t ReversedAttr() {
    return ColourOf(ScreenColour::Reversed);
}

// The marker text, read from the block itself ("" when none is installed).
std::string ColourBlockMarker();
// The four colour bytes Plain, Emphasized, Frame, Reversed, in that order: what is written
// after the marker in an executable file.
std::string ColourBytes();
// Byte i of the block (0 past its end), for whoever copies or compares it whole.
std::uint8_t ColourBlockByte(std::size_t i);
std::size_t ColourBlockSize();

// Korvan's layout only (nothing happens with the short block):
// Takes the monochrome set: offsets 7-10 go to the saved set, the flag becomes 7, and the
// monochrome set goes to offsets 7-10.
void TakeMonochromeSet();
// Gives it back: the saved set goes to offsets 7-10 and the flag becomes 0.
void GiveBackMonochromeSet();
bool MonochromeSetInForce();
// Function-key label index 0-6 (" F1 Help  ", "F2 DOS   " ...), and setting one (cut to 15).
std::string FunctionKeyLabel(std::size_t index);
void SetFunctionKeyLabel(std::size_t index, std::string_view text);

} // namespace toolkit
