/*
 * Pads, trims and converts text byte by byte; PadTo changes its argument, the others return a new
 * string.
 */
#include "toolkit/strings.h"

namespace toolkit {

void PadTo(std::string& s, std::size_t n) {
    if (s.size() < n) s.append(n - s.size(), ' ');
}

std::string NumText(std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    // The sign is tested before the cast, since a negative width would become a huge size.
    if (width > 0 && digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    return digits;
}

std::string HexByte(std::uint8_t b) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // For 0xA7 the indices are 10 and 7, giving "A7".
    return {digits[b >> 4], digits[b & 15]};
}

std::string TrimSet(std::string_view s, std::string_view set) {
    if (set.empty()) set = " ";
    const auto first = s.find_first_not_of(set);
    // Nothing but set characters: there is no range to cut out.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(set);
    return std::string(s.substr(first, last - first + 1));
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace toolkit
