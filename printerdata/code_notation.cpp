#include "printerdata/code_notation.h"

#include <string_view>

#include "toolkit/strings.h"

namespace printerdata {

namespace {

constexpr std::size_t TokenMax = 3;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsLetterOrDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

void DropBlanks(std::string& text) {
    text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
}

DataError Oversize(int n, const Instruction& instruction) {
    return {DataFault::OversizeNumber,
            "Oversize number (" + std::to_string(n) + ") for " + instruction.Name};
}
DataError Bungled(const Instruction& instruction) {
    return {DataFault::BungledNumber, "Bungled number in " + instruction.Name};
}

// The value of a number as the notation spells it: decimal digits, or "$" and hexadecimal
// digits; nothing when the text is no number (an empty text, a lone "$", other characters).
std::optional<int> NumberValue(std::string_view s) {
    bool hex = false;
    if (!s.empty() && s.front() == '$') {
        hex = true;
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (hex ? !IsHexDigit(c) : !IsDigit(c)) return std::nullopt;
        n = n * (hex ? 16 : 10) + HexValue(c);
    }
    return n;
}

// Numeric notation: "#", "$", "\" and the digits (hexadecimal ones with HexMode).
bool InDigitSet(char c, bool hex) {
    return c == '#' || c == '$' || c == '\\' || IsDigit(c) || (hex && c >= 'A' && c <= 'F');
}

// The next token of up to 3 characters; a "\" and the character after it turn into that
// character's code written as a number, which waits in text when the token has begun.
std::string NextNumberToken(std::string& text, bool hex) {
    std::size_t skip = 0;
    while (skip < text.size() && !InDigitSet(text[skip], hex))
        ++skip;
    text.erase(0, skip);
    std::string token;
    while (!text.empty() && InDigitSet(text[0], hex)) {
        if (text[0] == '\\') {
            if (text.size() < 2) { // a "\" with nothing after it stands for nothing
                text.clear();
                break;
            }
            const auto code = static_cast<std::uint8_t>(text[1]);
            text.replace(0, 2, hex ? toolkit::HexByte(code) : std::to_string(code));
            if (!token.empty()) break;
            continue;
        }
        if (token.size() < TokenMax) token += text[0]; // digits beyond the third are lost
        text.erase(0, 1);
    }
    return token;
}

std::optional<DataError> ParseNumeric(std::string& text, std::string& dest,
                                      Instruction& instruction, bool hex) {
    for (;;) {
        DropBlanks(text);
        if (dest.size() >= CodesMax)
            return DataError{DataFault::CodesTooLong,
                             "Instructions for " + instruction.Name + " too long"};
        std::string token = NextNumberToken(text, hex);
        const bool number = token.find('#') != std::string::npos;
        const bool chars = token.find('$') != std::string::npos;
        if (!number && !chars) {
            if (hex) token = std::string(toolkit::CutTo("$" + token, TokenMax));
            const int n = NumberValue(token).value_or(0);
            if (n > 255) return Oversize(n, instruction);
            dest += static_cast<char>(n);
        } else {
            instruction.ParamPos = static_cast<std::uint8_t>(dest.size());
            if (number) {
                instruction.Kind = ParamKind::Number;
            } else {
                instruction.Kind = ParamKind::Chrs;
                // With HexMode the "$" stays and makes the size hexadecimal.
                if (!hex) token.erase(0, token.find('$') + 1);
                if (!token.empty()) {
                    const int n = NumberValue(token).value_or(0);
                    if (n > 255) return Oversize(n, instruction);
                    instruction.ParamSize = static_cast<std::uint8_t>(n);
                } else {
                    dest += '\0';
                }
            }
        }
        if (text.empty() || text[0] != ',') break;
    }
    std::size_t skip = 0;
    while (skip < text.size() && text[skip] != '@' && !IsLetterOrDigit(text[skip]))
        ++skip;
    text.erase(0, skip);
    return std::nullopt;
}

// Exactly width characters (fewer at the end of text) read as an escape's number; nothing when
// they are not all digits of the notation.
std::optional<int> EscapeNumber(std::string& text, std::size_t width, bool hex) {
    const std::string digits = text.substr(0, width);
    text.erase(0, width);
    return NumberValue(hex ? "$" + digits : digits);
}

std::optional<DataError> ParseCharacters(std::string& text, std::string& dest,
                                         Instruction& instruction, bool hex) {
    const std::size_t width = hex ? 2 : 3;
    auto append = [&dest](char c) {
        if (dest.size() < CodesMax) dest += c; // further characters are dropped
    };
    dest.clear();
    DropBlanks(text);
    while (!text.empty()) {
        const char c = text[0];
        if (c == ' ') break; // the space ends the code string and stays
        if (c == '\\') {
            text.erase(0, 1);
            if (text.empty()) { // a "\" at the end of the line stands for a space
                append(' ');
                break;
            }
            if (hex ? IsHexDigit(text[0]) : IsDigit(text[0])) {
                const std::optional<int> n = EscapeNumber(text, width, hex);
                if (!n || *n > 255) return Bungled(instruction);
                append(static_cast<char>(*n));
            } else {
                append(text[0]);
                text.erase(0, 1);
            }
        } else if (c == '#') {
            instruction.ParamPos = static_cast<std::uint8_t>(dest.size());
            instruction.Kind = ParamKind::Number;
            text.erase(0, 1);
        } else if (c == '$') {
            instruction.ParamPos = static_cast<std::uint8_t>(dest.size());
            instruction.Kind = ParamKind::Chrs;
            text.erase(0, 1);
            const std::optional<int> n = EscapeNumber(text, width, hex);
            if (!n) return Bungled(instruction);
            instruction.ParamSize = static_cast<std::uint8_t>(*n & 0xFF);
        } else {
            append(c);
            text.erase(0, 1);
        }
    }
    DropBlanks(text);
    return std::nullopt;
}

} // namespace

std::optional<DataError> ParseCodes(std::string& text, std::string& dest, Instruction& instruction,
                                    Notation notation) {
    return notation.CharMode ? ParseCharacters(text, dest, instruction, notation.HexMode)
                             : ParseNumeric(text, dest, instruction, notation.HexMode);
}

void ShowCodeByte(std::uint8_t b, std::string& out, Notation notation) {
    if (!notation.CharMode) {
        out += notation.HexMode ? toolkit::HexByte(b) : std::to_string(b);
        return;
    }
    if (b == '>' && out.size() > 3 && out.ends_with("<Esc")) {
        out.erase(out.size() - 4);
        out += notation.HexMode ? "<\\1B>" : "<\\027>";
    } else if (b == 27) {
        out += "<Esc>";
    } else if (b == '#' || b == '$' || b == '/') {
        out += '\\';
        out += static_cast<char>(b);
    } else if (b >= 0x20 && b <= 0x7F) {
        out += static_cast<char>(b);
    } else {
        const std::string decimal = std::to_string(b);
        out += '\\';
        out +=
            notation.HexMode ? toolkit::HexByte(b) : std::string(3 - decimal.size(), '0') + decimal;
    }
}

std::string OrdinalSuffix(int n) {
    switch (n) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

} // namespace printerdata
