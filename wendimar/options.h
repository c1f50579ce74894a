// Parameters and typed lines: options (/C /F /F:name /Lnn /P /Tnn /V) and file specs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wendimar/run_state.h"

namespace wendimar {

// Typed entries end after this many specs; the command line takes every spec.
inline constexpr std::size_t MaxFileSpecs = 25;
inline constexpr std::size_t MaxEntryLength = 80;
inline constexpr std::size_t MaxSpecLength = 36;
inline constexpr std::size_t MaxReportNameLength = 128;
// /L and /T values beyond this are taken as this.
inline constexpr std::uint64_t MaxOptionNumber = 2147483647;

// Parses one typed line (its first 80 characters, upper-cased) into options in run and file
// specs appended to specs, split at blanks and before each "/". A spec longer than 36
// characters keeps its last 36. Unknown option letters are ignored. A piece between blanks
// that is a host path (platform::IsHostPathWord) is one spec, never options, and is not cut;
// so is the name in "/F:name" when the name is a host path.
void ParseEntry(std::string_view text, RunState& run, std::vector<std::string>& specs);

// The same for one command-line word, which is never split at blanks ("My Notes.txt" is one
// name); a word that is a host path is taken whole, however long.
void ParseWord(std::string_view word, RunState& run, std::vector<std::string>& specs);

// The digits of token, in order, as a decimal number (0 without digits, capped at
// MaxOptionNumber): /L6X0 gives 60.
std::uint64_t OptionNumber(std::string_view token);

} // namespace wendimar
