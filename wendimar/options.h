// Parameters and typed lines: options (/C /F /F:name /Lnn /P /Tnn /V) and file specs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wendimar/run_state.h"

namespace wendimar {

inline constexpr std::size_t MaxFileSpecs = 25;
inline constexpr std::size_t MaxEntryLength = 80;
inline constexpr std::size_t MaxSpecLength = 36;
inline constexpr std::size_t MaxReportNameLength = 128;
// /L and /T values beyond this are taken as this.
inline constexpr std::uint64_t MaxOptionNumber = 2147483647;

// Parses one parameter or typed line (its first 80 characters, upper-cased) into options in
// run and file specs appended to specs. Specs beyond MaxFileSpecs are dropped; a spec longer
// than 36 characters keeps its last 36. Unknown option letters are ignored.
void ParseEntry(std::string_view text, RunState& run, std::vector<std::string>& specs);

// Takes the next token off the front of text: leading blanks dropped, then characters up to
// (not including) the next "/" or blank; the first character always belongs to the token.
std::string NextToken(std::string& text);

// The digits of token, in order, as a decimal number (0 without digits, capped at
// MaxOptionNumber): /L6X0 gives 60.
std::uint64_t OptionNumber(std::string_view token);

} // namespace wendimar
