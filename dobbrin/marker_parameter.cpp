/*
 * Decides which characters after the slash belong to a marker and what they are worth.
 * ReadNumberParameter looks at the third character, then the second, and passes what is left to
 * NumberValue; Used tells the caller how many characters the marker keeps.
 */
#include "dobbrin/marker_parameter.h"

#include "toolkit/strings.h"

namespace dobbrin {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Knows capitals only; ReadNumberParameter upper-cases the text first.
int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number s spells (hexadecimal: digits 0-9, A-F; decimal: a sign and digits); 0 when it
// spells none.
int NumberValue(std::string_view s, bool hex) {
    if (hex) {
        if (s.empty()) return 0;
        int value = 0;
        for (char c : s) {
            const int digit = HexDigit(c);
            if (digit < 0) return 0;
            value = value * 16 + digit;
        }
        return value;
    }
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return 0;
    int value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return 0;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

} // namespace

NumberParameter ReadNumberParameter(std::string_view taken) {
    const std::string chars = toolkit::UpperCase(taken.substr(0, NumberParamChars));
    std::string digits = chars;
    std::size_t used = chars.size();
    bool hex = false;
    // "1FH" drops the H and uses 3 characters; "12X" keeps "12" and uses 2.
    if (chars.size() >= 3 && !IsDigit(chars[2])) {
        hex = chars[2] == 'H';
        used = hex ? 3 : 2;
        digits.erase(2);
    }
    // Skipped once the number is hexadecimal, or the F of "1FH" would be given back. "7, " arrives
    // here as "7," and ends as "7" with 1 used.
    if (!hex && chars.size() >= 2 && !IsDigit(chars[1])) {
        if (chars[1] == 'H') {
            hex = true;
            digits.erase(1, 1);
        } else {
            used = 1;
            digits.erase(1);
        }
    }
    // Values wrap to a byte: 300 gives 44, and -1 gives 255.
    const int value = NumberValue(digits, hex);
    return {static_cast<std::uint8_t>(value & 0xFF), used};
}

std::string ReadChrsParameter(std::string_view taken) {
    return toolkit::UpperCase(taken.substr(0, ChrsParamMax));
}

} // namespace dobbrin
