/*
 * Collects unknown escape sequences and formats them as a listing. AddUnknownCode fills the record
 * that FormatUnknownCodes later prints, with ByteName spelling each byte.
 */
#include "preview/unknown_codes.h"

#include <cstdio>

namespace preview {

void AddUnknownCode(UnknownCodes& codes, std::uint64_t offset, std::string_view bytes,
                    std::size_t guessedLength) {
    // Counts even when the list is full, so memory stays bounded and the total stays right.
    ++codes.count;
    if (codes.kept.size() < UnknownCodes::MaxKept)
        codes.kept.push_back({offset, std::string(bytes), guessedLength});
}

std::string ByteName(std::uint8_t byte) {
    static const char* const controls[32] = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    if (byte < 32) return controls[byte];
    if (byte == 32) return "SP";
    // 127 is not printable and falls through to the hexadecimal form, "7F".
    if (byte < 127) return std::string(1, static_cast<char>(byte));
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", byte);
    return hex;
}

std::string FormatUnknownCodes(const UnknownCodes& codes) {
    std::string out = "unknown codes: " + std::to_string(codes.count) + "\n";
    for (const UnknownCode& code : codes.kept) {
        char place[32];
        // A 64-bit offset takes at most 16 digits, so the text needs 25 bytes with its terminator.
        std::snprintf(place, sizeof place, "  at 0x%08llx:",
                      static_cast<unsigned long long>(code.offset));
        out += place;
        for (char c : code.bytes) out += " " + ByteName(static_cast<std::uint8_t>(c));
        out += " (" + std::to_string(code.guessedLength) + (code.guessedLength == 1 ? " byte?)\n" : " bytes?)\n");
    }
    // With 1003 counted and 1000 kept, this says 3 more.
    if (codes.count > codes.kept.size())
        out += "  ... and " + std::to_string(codes.count - codes.kept.size()) + " more\n";
    return out;
}

} // namespace preview
