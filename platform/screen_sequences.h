// The parameterised control sequences the screen renderer sends, by their ECMA-48 and DEC
// names. Pure string building; the fixed sequences live in control_sequences.h.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/control_sequences.h"

namespace platform::sequences {

// CSI in its 7-bit form, ESC [ (ECMA-48 5.4).
inline constexpr std::string_view ControlSequenceIntroducer = "\x1b[";

// Final bytes of the control functions used below (ECMA-48 8.3).
inline constexpr char CursorPositionFinal = 'H';   // CUP, 8.3.21
inline constexpr char CursorForwardFinal = 'C';    // CUF, 8.3.20
inline constexpr char GraphicRenditionFinal = 'm'; // SGR, 8.3.117
inline constexpr char TopBottomMarginsFinal = 'r'; // DECSTBM (DEC)

// DECSTBM without parameters: the scrolling region is the whole screen again.
inline constexpr auto ResetTopBottomMargins = ControlSequence("r");
// Synchronized output (DEC private mode 2026): the terminal holds the frame until the end mark,
// so a full screen appears at once. Terminals without the mode ignore both.
inline constexpr auto BeginSynchronizedUpdate = ControlSequence("?2026h");
inline constexpr auto EndSynchronizedUpdate = ControlSequence("?2026l");
// LF at the bottom margin scrolls the region up one line (ECMA-48 8.3.74); understood by every
// terminal, unlike SU.
inline constexpr char LineFeed = '\n';
inline constexpr char CarriageReturn = '\r';

inline void AppendDecimal(std::string& out, unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        out.push_back(digits[--n]);
}

inline unsigned DecimalLength(unsigned value) {
    unsigned n = 1;
    while (value >= 10)
        value /= 10, ++n;
    return n;
}

// CUP: the cursor to row, column (1-based). Parameters of 1 are left out (their default).
inline void AppendCursorPosition(std::string& out, int row, int column) {
    out.append(ControlSequenceIntroducer);
    if (row > 1) AppendDecimal(out, static_cast<unsigned>(row));
    if (column > 1) {
        out.push_back(';');
        AppendDecimal(out, static_cast<unsigned>(column));
    }
    out.push_back(CursorPositionFinal);
}
inline unsigned CursorPositionLength(int row, int column) {
    return 3 + (row > 1 ? DecimalLength(static_cast<unsigned>(row)) : 0) +
           (column > 1 ? 1 + DecimalLength(static_cast<unsigned>(column)) : 0);
}

// CUF: the cursor right by columns (at least 1).
inline void AppendCursorForward(std::string& out, int columns) {
    out.append(ControlSequenceIntroducer);
    if (columns > 1) AppendDecimal(out, static_cast<unsigned>(columns));
    out.push_back(CursorForwardFinal);
}
inline unsigned CursorForwardLength(int columns) {
    return 3 + (columns > 1 ? DecimalLength(static_cast<unsigned>(columns)) : 0);
}

// SGR with the parameters in order, separated by ";".
inline void AppendGraphicRendition(std::string& out, std::initializer_list<int> parameters) {
    out.append(ControlSequenceIntroducer);
    bool first = true;
    for (int p : parameters) {
        if (!first) out.push_back(';');
        first = false;
        AppendDecimal(out, static_cast<unsigned>(p));
    }
    out.push_back(GraphicRenditionFinal);
}

// DECSTBM: the scrolling region is rows top..bottom (1-based, inclusive).
inline void AppendTopBottomMargins(std::string& out, int top, int bottom) {
    out.append(ControlSequenceIntroducer);
    AppendDecimal(out, static_cast<unsigned>(top));
    out.push_back(';');
    AppendDecimal(out, static_cast<unsigned>(bottom));
    out.push_back(TopBottomMarginsFinal);
}

} // namespace platform::sequences
