// Instruction codes as the user writes them: the numeric notation (byte values separated by ",",
// decimal or hexadecimal) and the character notation (the bytes as characters, "\" escapes for
// the rest). Either may mark a parameter: "#" a one-byte number, "$" a run of characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "printerdata/data_error.h"
#include "printerdata/printer_data.h"

namespace printerdata {

// The notation switches of the title line.
struct Notation {
    bool HexMode = false;  // numbers are hexadecimal
    bool CharMode = false; // character notation
};
inline Notation NotationOf(const PrinterData& data) {
    return {data.HexMode, data.CharMode};
}

// Reads one code string from the front of text (which loses what was read, and in numeric
// notation the separators up to the next code string) into dest. The numeric notation extends
// dest; the character notation replaces it. A parameter marker sets the instruction's Kind,
// ParamPos and, for "$", ParamSize. Errors name the instruction; on an error dest holds the bytes
// read so far. Never more than 40 bytes go into dest.
[[nodiscard]] std::optional<DataError> ParseCodes(std::string& text, std::string& dest,
                                                  Instruction& instruction, Notation notation);

// Appends the shown form of byte b to out, in the notation. In numeric notation the caller puts
// "," between the bytes of one string; in character notation the form may depend on out (the
// five characters "<Esc>" become "<\027>" or "<\1B>", so they differ from the escape byte).
void ShowCodeByte(std::uint8_t b, std::string& out, Notation notation);

// "st", "nd", "rd" for 1, 2, 3; "th" for 0 and every number above 3 (21 gives "th").
std::string OrdinalSuffix(int n);

} // namespace printerdata
