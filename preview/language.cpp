/*
 * Decides between ESC/P and PCL by matching lower-cased names, or, given only the bytes, by
 * counting the escape sequences typical of each language.
 */
#include "preview/language.h"

#include <string>

namespace preview {

namespace {

// Changes only A to Z, whatever the locale; other bytes pass unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsLower(std::uint8_t byte) { return byte >= 'a' && byte <= 'z'; }

} // namespace

std::optional<Language> LanguageNamed(std::string_view word) {
    const std::string lower = Lower(word);
    if (lower == "escp" || lower == "esc/p") return Language::Escp;
    if (lower == "pcl") return Language::Pcl;
    return std::nullopt;
}

std::optional<Language> LanguageOfPrinterName(std::string_view name) {
    const std::string lower = Lower(name);
    // Looked for only at the start, because these two letters also occur inside other words.
    if (lower.rfind("hp", 0) == 0) return Language::Pcl;
    for (const char* mark : {"pcl", "laserjet", "deskjet"})
        if (lower.find(mark) != std::string::npos) return Language::Pcl;
    // Tried after the PCL marks, so a name with marks of both languages counts as PCL.
    for (const char* mark : {"esc/p", "escp", "epson"})
        if (lower.find(mark) != std::string::npos) return Language::Escp;
    return std::nullopt;
}

Language GuessLanguage(const std::uint8_t* data, std::size_t count) {
    // PCL's parameterized sequences have a group letter and a number ("ESC &l6D", "ESC (s3B");
    // ESC/P's commands are a character and binary arguments.
    int pcl = 0, escp = 0;
    // Looks at three bytes at a time, so an ESC among the last two is not counted.
    for (std::size_t i = 0; i + 2 < count; ++i) {
        if (data[i] != 27) continue;
        const std::uint8_t c = data[i + 1], next = data[i + 2];
        const bool value = (next >= '0' && next <= '9') || next == '-' || next == '+';
        if ((c == '&' || c == '*') && IsLower(next)) ++pcl;
        else if ((c == '(' || c == ')') && (next == 's' || value)) ++pcl;
        else if (c == '%' && value) ++pcl;
        else if (std::string_view("@x4-WlQ0123AMPgkRNC5GHp!J").find(static_cast<char>(c)) !=
                 std::string_view::npos)
            ++escp;
    }
    // A tie, also 0 to 0, gives ESC/P. ESC E counts for neither side, since both languages use it.
    return pcl > escp ? Language::Pcl : Language::Escp;
}

} // namespace preview
