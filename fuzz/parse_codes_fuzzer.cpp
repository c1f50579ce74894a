// Code strings in both notations. Input: one byte of notation switches (bit 0 hexadecimal,
// bit 1 character notation), then the text after "=" of a data line. The text is parsed as the
// loader does (on codes, then off codes while text remains); neither code string may exceed 40
// bytes, a parameter position must lie within its string, and parsing must use the text up.
// In numeric notation the bytes shown back and parsed again must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "printerdata/code_notation.h"

using namespace printerdata;

namespace {

constexpr std::size_t TextMax = 255; // the longest ShortString a caller can hand over

void Check(bool ok) {
    if (!ok) std::abort();
}

void RoundTrip(const std::string& codes, Notation notation) {
    if (codes.empty()) return;
    std::string shown;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) shown += ',';
        ShowCodeByte(static_cast<std::uint8_t>(codes[i]), shown, notation);
    }
    Instruction again;
    std::string back;
    Check(!ParseCodes(shown, back, again, notation).has_value());
    Check(back == codes && shown.empty() && again.Kind == ParamKind::TakesNothing);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const Notation notation{(data[0] & 1) != 0, (data[0] & 2) != 0};
    std::string text(reinterpret_cast<const char*>(data + 1), std::min(size - 1, TextMax));
    Instruction entry;
    entry.Name = "Fuzz";
    bool failed = ParseCodes(text, entry.OnCodes, entry, notation).has_value();
    if (!failed && !text.empty())
        failed = ParseCodes(text, entry.OffCodes, entry, notation).has_value();
    Check(entry.OnCodes.size() <= CodesMax && entry.OffCodes.size() <= CodesMax);
    Check(entry.ParamPos == NoParam || entry.ParamPos <= CodesMax);
    Check((entry.ParamPos == NoParam) == (entry.Kind == ParamKind::TakesNothing));
    if (failed || entry.Kind != ParamKind::TakesNothing) return 0;
    if (!notation.CharMode) {
        RoundTrip(entry.OnCodes, notation);
        RoundTrip(entry.OffCodes, notation);
    }
    return 0;
}
