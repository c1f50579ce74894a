/*
 * Adds and removes the page margin in a line. Both directions find the overprinted parts through
 * InnerCRAt, so they agree on where a margin belongs.
 */
#include "tarnwick/margins.h"

namespace tarnwick {

namespace {

constexpr char CR = '\r', LF = '\n', FF = '\f';

// In "ab\rcd" the CR at index 2 counts; in "ab\r\n" it does not, nor does one at either end of the
// line.
bool InnerCRAt(std::string_view line, std::size_t i) {
    if (i == 0 || i + 1 >= line.size() || line[i] != CR) return false;
    const char next = line[i + 1];
    return next != LF && next != FF && next != CR;
}

} // namespace

std::size_t CountInnerCRs(std::string_view line) {
    std::size_t count = 0;
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
        if (InnerCRAt(line, i)) ++count;
    return count;
}

void InsertMargin(std::string& line, std::size_t n) {
    if (n == 0 || line.empty()) return;
    std::string out;
    // Exact room: "ab\rcd" with n = 2 needs 5 + 2 * 2 = 9 characters.
    out.reserve(line.size() + n * (CountInnerCRs(line) + 1));
    out.append(n, ' ');
    for (std::size_t i = 0; i < line.size(); ++i) {
        out += line[i];
        if (InnerCRAt(line, i)) out.append(n, ' ');
    }
    line = std::move(out);
}

void RemoveMargin(std::string& line, std::size_t n) {
    if (n == 0 || line.empty()) return;
    std::string out;
    out.reserve(line.size());
    auto skipBlanks = [&](std::size_t i) {
        for (std::size_t k = 0; k < n && i < line.size() && line[i] == ' '; ++k)
            ++i;
        return i;
    };
    std::size_t i = skipBlanks(0);
    while (i < line.size()) {
        // Tested before i moves on, because the blanks to skip begin just after the CR.
        const bool inner = InnerCRAt(line, i);
        out += line[i++];
        if (inner) i = skipBlanks(i);
    }
    line = std::move(out);
}

} // namespace tarnwick
