// The parameter of a marker for a Number or Chrs instruction, read from the characters after
// its "/".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dobbrin {

inline constexpr std::size_t NumberParamChars = 3;
inline constexpr std::size_t ChrsParamMax = 8; // characters of a Chrs parameter that count

struct NumberParameter {
    std::uint8_t Value = 0; // the low byte of the number
    std::size_t Used = 0;   // characters of taken that belong to the marker; the rest go back
};

// taken: the three characters after the "/" (fewer only where the text ends). A third that is
// no digit is an "H" that makes the number hexadecimal (and is dropped) or is given back; then,
// unless the number is hexadecimal already, so is a second that is no digit (giving it back
// gives back what follows it too). What remains is read as a hexadecimal or decimal number, 0
// when it is none.
NumberParameter ReadNumberParameter(std::string_view taken);

// taken: the ParamSize characters after the "/" (fewer only where the text ends); the first 8
// of them, upper-cased.
std::string ReadChrsParameter(std::string_view taken);

} // namespace dobbrin
