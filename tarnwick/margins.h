// The page margin before a line, and before each overprinted part of it: a CR inside the line
// that is followed by text starts a part printed over the same line, which needs the margin too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

// Carriage returns at positions 2 to length - 1 followed by a character other than LF, FF or CR.
std::size_t CountInnerCRs(std::string_view line);

// n blanks at the start of line and after each inner CR.
void InsertMargin(std::string& line, std::size_t n);
// The reverse: up to n blanks dropped at the start and after each inner CR (only blanks, so a
// line that never had the margin loses none of its text).
void RemoveMargin(std::string& line, std::size_t n);

} // namespace tarnwick
