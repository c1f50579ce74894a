// Escape sequences the interpreters do not know: counted, and the first of them kept with their
// place and bytes so that a wrong code in a printer-data file can be found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace preview {

struct UnknownCode {
    std::uint64_t offset = 0;  // of the ESC (or other first byte) in the input
    std::string bytes;         // the sequence as far as it was read
    std::size_t guessedLength = 0;
};

struct UnknownCodes {
    std::uint64_t count = 0;
    std::vector<UnknownCode> kept; // the first MaxKept of them
    static constexpr std::size_t MaxKept = 1000;
};

void AddUnknownCode(UnknownCodes& codes, std::uint64_t offset, std::string_view bytes,
                    std::size_t guessedLength);

// "unknown codes: N" and one line per kept code:
// "  at 0x0000002a: ESC ~ 01 (2 or 3 bytes?)" style, each line ending in "\n".
std::string FormatUnknownCodes(const UnknownCodes& codes);

// A byte as the listing shows it: ESC, control names, a printable character, else two hex digits.
std::string ByteName(std::uint8_t byte);

} // namespace preview
