/*
 * Draws box frames and a title band into an 80-column ScreenBuffer of two-byte cells, with rows
 * and columns counted from 1. DrawFrame takes its characters from a style table and stores them
 * through a CellWriter. DrawTitleBand works in layers, fill, frame, then title, each overwriting
 * part of the one before, so their order matters.
 */
#include "toolkit/frames.h"

#include <algorithm>

#include "toolkit/screen_cells.h"

namespace toolkit {

namespace {

// Indexed [vertical is double][horizontal is double].
constexpr FrameChars Styles[2][2] = {
    {{0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9}, {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE}},
    {{0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD}, {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC}},
};

} // namespace

FrameChars FrameCharsFor(int vertical, int horizontal) {
    // For example, vertical 1 with horizontal 2 picks Styles[0][1], whose top left corner is 0xD5.
    return Styles[vertical == 2 ? 1 : 0][horizontal == 2 ? 1 : 0];
}

void DrawFrame(ScreenBuffer& buffer, int top, int left, int bottom, int right, std::uint8_t attr,
               int vertical, int horizontal) {
    const FrameChars chars = FrameCharsFor(vertical, horizontal);
    CellWriter writer(buffer);
    const auto cells = static_cast<std::int64_t>(buffer.size / 2);
    // Cell number from 0: row 2, column 3 gives 1 * 80 + 2 = 82. The sum is done in 64 bits so
    // that extreme int coordinates cannot overflow it.
    const auto index = [](std::int64_t row, std::int64_t col) { return (row - 1) * 80 + col - 1; };
    for (std::int64_t line : {std::int64_t{top}, std::int64_t{bottom}}) {
        // Neighbouring cells of a row are 1 apart; the side lines below step by 80, one whole row.
        ForEachInside(left, right, index(line, left), 1, cells, [&](std::int64_t col) {
            writer.Store(CellOffset(static_cast<int>(line), static_cast<int>(col)),
                         chars.horizontal, attr);
        });
    }
    for (std::int64_t side : {std::int64_t{left}, std::int64_t{right}}) {
        ForEachInside(std::int64_t{top} + 1, std::int64_t{bottom} - 1,
                      index(std::int64_t{top} + 1, side), 80, cells, [&](std::int64_t row) {
                          writer.Store(CellOffset(static_cast<int>(row), static_cast<int>(side)),
                                       chars.vertical, attr);
                      });
    }
    // The corners come last because the horizontal lines also cover the left and right columns and
    // would overwrite them.
    writer.Store(CellOffset(top, left), chars.topLeft, attr);
    writer.Store(CellOffset(top, right), chars.topRight, attr);
    writer.Store(CellOffset(bottom, left), chars.bottomLeft, attr);
    writer.Store(CellOffset(bottom, right), chars.bottomRight, attr);
}

void DrawTitleBand(ScreenBuffer& buffer, std::string_view title, int top, int bottom,
                   std::uint8_t fillAttr, std::uint8_t frameAttr) {
    // Only rows inside the buffer can be filled; far-off bounds must not cost a loop.
    const int lastRow = static_cast<int>(buffer.size / 160);
    // With a 4000-byte buffer lastRow is 25, so a top of -5 and a bottom of 1000 fill just rows 1
    // to 25.
    for (int row = std::max(top, 1); row <= std::min(bottom, lastRow); ++row)
        PutCentred(buffer, " ", row, fillAttr, 79);
    DrawFrame(buffer, top, 1, bottom, 80, frameAttr, 1, 2);
    PutText(buffer, title.substr(0, 40), top, 3, frameAttr);
}

} // namespace toolkit
