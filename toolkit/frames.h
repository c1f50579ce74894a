// Frames of single and double lines (code page 437 box characters) and the title band.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/screen_buffer.h"

namespace toolkit {

// The characters of one frame style.
struct FrameChars {
    std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
    bool operator==(const FrameChars&) const = default;
};

// The characters for a vertical and a horizontal style, each 1 (single) or 2 (double); any
// other value counts as 1.
FrameChars FrameCharsFor(int vertical, int horizontal);

// Draws the top and bottom lines from left to right, the side lines on the rows between, and
// the four corners, all in attr; the inside is not touched.
void DrawFrame(ScreenBuffer& buffer, int top, int left, int bottom, int right, std::uint8_t attr,
               int vertical, int horizontal);

// Vedrel's and Tarnwick's title band: every row from top to bottom is blanked in fillAttr
// (columns 2-80), a frame of single sides and double top and bottom goes round columns 1-80 in
// frameAttr, and the first 40 characters of title stand at (top, 3) in frameAttr.
void DrawTitleBand(ScreenBuffer& buffer, std::string_view title, int top, int bottom,
                   std::uint8_t fillAttr, std::uint8_t frameAttr);

} // namespace toolkit
