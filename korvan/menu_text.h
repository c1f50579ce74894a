// What the instruction menu shows of an entry: its place on the screen, its 18-character text
// with the state, its colour, and codes written back in the data's notation for editing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "printerdata/code_notation.h"
#include "printerdata/printer_data.h"

namespace korvan {

inline constexpr int MenuEntryWidth = 18;
inline constexpr std::size_t ShownCodesMax = 40;

// The screen column of a category's entries (2, 22, 42, 62) and the screen row of entry row
// 1..17 (rows 6 to 22).
constexpr int MenuColumn(int category) {
    return 2 + (category - 1) * 20;
}
constexpr int MenuScreenRow(int row) {
    return row + 5;
}

// A subhead's name in 18 characters: a one-character name repeated 18 times (a rule line),
// else centred by adding spaces alternately after and before it, after it first when its
// length is odd.
std::string CentreIn18(std::string_view name);

// The 18 characters an entry shows. An instruction: its name padded to 14 and a state text of
// 4: On shows " On " (no parameter or typed codes), the chosen characters right-aligned (Chrs)
// or the chosen value right-aligned (Number); Off shows " Off"; Silent shows blanks. A subhead:
// CentreIn18 of its name.
std::string ItemText(const printerdata::Instruction& entry);

// The attribute an entry is drawn in (off the bar): Plain while Silent, else Emphasized.
std::uint8_t ItemAttr(const printerdata::Instruction& entry);

// codes as the user writes them in this notation (at most 40 characters): each byte's shown
// form, "," between bytes in numeric notation, and the escape byte's "<Esc>" written as a
// number ("\027", or "\1B" with hexadecimal numbers) so the text parses back to the same bytes.
std::string ShowCodes(std::string_view codes, printerdata::Notation notation);

} // namespace korvan
