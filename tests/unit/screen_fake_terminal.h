// A strict little terminal for the renderer tests: it understands exactly the sequences the
// renderer may send (CUP, CUF, SGR, DECSTBM, DECTCEM, synchronized update, CR, LF, UTF-8) and
// reports anything else as a test failure. Each cell remembers whether the renderer painted it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/sgr.h"

namespace screen_test {

// A cell that nothing has touched still holds s. A blank that scrolled in is also unpainted but no
// longer holds s, so a test can tell the two apart.
struct FakeCell {
    char32_t character = U's'; // the shell's text, until something paints or scrolls it away
    platform::SgrColours colours{};
    bool painted = false;
};

// Feed goes through the bytes and passes each item to LineFeed, Character or ControlSequence; the
// last two return the index of the next unread byte. Positions are 0-based here, while the
// sequences count from 1. No partial input is kept between calls, so a sequence or character split
// over two Feed calls is reported as a failure.
class FakeTerminal {
  public:
    FakeTerminal(int rows, int columns)
        : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)),
          bottom_(rows - 1) {}

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    const FakeCell& At(int row, int column) const {
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }
    int CursorRow() const { return row_; }
    int CursorColumn() const { return column_; }
    bool CursorVisible() const { return cursorVisible_; }
    int LinesScrolledOff() const { return scrolledOff_; }
    const platform::SgrColours& Colours() const { return pen_; }

    void Feed(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1B) {
                i = ControlSequence(bytes, i);
            } else if (byte == '\r') {
                // Dropping the pending wrap keeps the cursor on the same row when a carriage
                // return follows a character in the last column.
                column_ = 0, pendingWrap_ = false, ++i;
            } else if (byte == '\n') {
                LineFeed(), ++i;
            } else if (byte < 0x20 || byte == 0x7F) {
                ADD_FAILURE() << "control byte " << int(byte) << " sent to the terminal";
                ++i;
            } else {
                i = Character(bytes, i);
            }
        }
    }

  private:
    // On the bottom row of the scrolling region the region moves up, and elsewhere the cursor goes
    // down one row. On the last screen row below a smaller region nothing happens. Lines count as
    // scrolled off only if the region is the whole screen, because only then would they go into
    // the terminal's history.
    void LineFeed() {
        pendingWrap_ = false;
        if (row_ == bottom_) {
            if (top_ == 0 && bottom_ == rows_ - 1) ++scrolledOff_;
            for (int r = top_; r < bottom_; ++r)
                for (int c = 0; c < columns_; ++c)
                    Cell(r, c) = Cell(r + 1, c);
            // The new row takes the current colours, so a scroll sent while a coloured background
            // is set shows up in the cells.
            for (int c = 0; c < columns_; ++c)
                Cell(bottom_, c) = FakeCell{U' ', pen_, false};
        } else if (row_ < rows_ - 1) {
            ++row_;
        }
    }

    FakeCell& Cell(int row, int column) {
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }

    std::size_t Character(std::string_view bytes, std::size_t i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        for (int k = 1; k < length; ++k) {
            if (i + k >= bytes.size()) {
                ADD_FAILURE() << "UTF-8 cut short";
                return bytes.size();
            }
            // Each following byte adds six bits. E2 94 80 starts with 2, becomes 0x94 and then
            // 0x2500, a horizontal box line.
            code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        // A character in the last column leaves the cursor there, and the wrap waits for the next
        // character. Without this, filling the bottom right cell would scroll the screen.
        if (pendingWrap_) {
            column_ = 0;
            LineFeed();
        }
        Cell(row_, column_) = FakeCell{code, pen_, true};
        if (column_ == columns_ - 1)
            pendingWrap_ = true;
        else
            ++column_;
        return i + static_cast<std::size_t>(length);
    }

    // Reads ESC [, an optional question mark, the parameters and one final byte, and returns the
    // index after it. The error paths also return a later index, so Feed cannot loop on bad input.
    std::size_t ControlSequence(std::string_view bytes, std::size_t i) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            ADD_FAILURE() << "ESC not followed by [";
            return i + 1;
        }
        std::size_t j = i + 2;
        const bool privateMode = j < bytes.size() && bytes[j] == '?';
        if (privateMode) ++j;
        std::vector<int> parameters;
        std::string number;
        bool any = false;
        for (; j < bytes.size(); ++j) {
            const char c = bytes[j];
            if (c >= '0' && c <= '9') {
                number.push_back(c), any = true;
            } else if (c == ';') {
                // An omitted number is stored as -1, which keeps the later ones in their places.
                parameters.push_back(number.empty() ? -1 : std::stoi(number)), number.clear(),
                    any = true;
            } else {
                break;
            }
        }
        if (any) parameters.push_back(number.empty() ? -1 : std::stoi(number));
        if (j >= bytes.size()) {
            ADD_FAILURE() << "control sequence cut short";
            return bytes.size();
        }
        const char final = bytes[j];
        // Missing, omitted and zero parameters all give the fallback, so ESC [ ; 5 H means row 1,
        // column 5.
        const auto param = [&](std::size_t k, int fallback) {
            return k < parameters.size() && parameters[k] > 0 ? parameters[k] : fallback;
        };
        // A colour change leaves a pending wrap in force; the other sequences cancel it.
        pendingWrap_ = pendingWrap_ && final == 'm';
        if (privateMode) {
            if (final == 'h' || final == 'l') {
                // Mode 25 shows or hides the cursor. Mode 2026, the synchronized update, is
                // accepted and changes nothing here.
                if (param(0, 0) == 25)
                    cursorVisible_ = final == 'h';
                else if (param(0, 0) != 2026)
                    ADD_FAILURE() << "DEC mode " << param(0, 0);
            } else {
                ADD_FAILURE() << "private sequence " << final;
            }
        } else if (final == 'H') {
            // Targets past the edge stop at the edge: row 30 on a 25-row terminal becomes index
            // 24.
            row_ = std::min(param(0, 1), rows_) - 1;
            column_ = std::min(param(1, 1), columns_) - 1;
        } else if (final == 'C') {
            column_ = std::min(column_ + param(0, 1), columns_ - 1);
        } else if (final == 'r') {
            // Without parameters the region is the whole screen again. Setting it also moves the
            // cursor to the top left, so the renderer has to position the cursor afterwards.
            top_ = param(0, 1) - 1;
            bottom_ = std::min(param(1, rows_), rows_) - 1;
            row_ = column_ = 0;
        } else if (final == 'm') {
            if (parameters.empty()) pen_ = {};
            for (int p : parameters) {
                // A zero or omitted parameter resets everything, including colours set earlier in
                // the same sequence.
                if (p <= 0)
                    pen_ = {};
                else if (p == 5)
                    pen_.blink = true;
                else if (p == 25)
                    pen_.blink = false;
                else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97) || p == 39)
                    pen_.foreground = p;
                else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107) || p == 49)
                    pen_.background = p;
                else
                    ADD_FAILURE() << "SGR " << p;
            }
        } else {
            ADD_FAILURE() << "control sequence final " << final;
        }
        return j + 1;
    }

    int rows_, columns_;
    std::vector<FakeCell> cells_;
    int row_ = 0, column_ = 0;
    bool pendingWrap_ = false;
    // First and last row of the scrolling region, both 0-based and both inside it.
    int top_ = 0, bottom_;
    platform::SgrColours pen_{};
    bool cursorVisible_ = true;
    int scrolledOff_ = 0;
};

} // namespace screen_test
