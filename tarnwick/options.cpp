/*
 * Turns option words into settings and a file name into the names of the input and outputs.
 * ParseOption picks a parser by letter, and that parser calls Take once for each number it
 * expects, each call consuming the front of the word. A returned pair of closing lines reports a
 * failure; nullopt means the word is done with. BuildNames looks at NoSplit, so the options must
 * be parsed before it runs.
 */
#include "tarnwick/options.h"

#include <cstddef>

#include "toolkit/strings.h"

namespace tarnwick {

namespace {

constexpr std::size_t MaxDigits = 4;
constexpr int ByteMax = 255;
constexpr char DQ = '"';

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number, or the closing lines when it has too many digits.
struct Number {
    // -1 stands for no number found, which the parsers tell apart from a typed 0.
    int value = -1;
    std::optional<ClosingLines> failure;
};

Number Take(std::string& word) {
    std::string peculiar;
    const std::optional<int> n = NextNumber(word, peculiar);
    if (n) return {*n, std::nullopt};
    return {-1, ClosingLines{"", DQ + peculiar + DQ + " is a peculiar parameter"}};
}

// "M5,70,80" passes the sum test, since 5 + 70 is not above 80. "M5,80,80" fails it, and so does a
// word without a third number; then all three values go back to 0 and MarginsSet stays false, with
// no closing lines.
std::optional<ClosingLines> ParseMargins(std::string& word, SplitSettings& s) {
    s.MarginsSet = false;
    Number m = Take(word);
    if (m.failure) return m.failure;
    if (m.value > -1) s.LeftMargin = m.value;
    Number w = Take(word);
    if (w.failure) return w.failure;
    if (w.value > -1) s.TextWidth = w.value;
    Number p = Take(word);
    if (p.failure) return p.failure;
    // The margins are kept in bytes: a layout they cannot hold is refused like one that does not
    // fit the paper.
    if (p.value > -1 && p.value >= s.LeftMargin + s.TextWidth &&
        MarginsPossible(s.LeftMargin, s.TextWidth, p.value)) {
        s.PaperWidth = p.value;
        s.MarginsSet = true;
    }
    if (!s.MarginsSet) s.LeftMargin = s.TextWidth = s.PaperWidth = 0;
    return std::nullopt;
}

std::optional<ClosingLines> ParseReversal(std::string& word, SplitSettings& s) {
    Number h = Take(word);
    if (h.failure) return h.failure;
    // A header count also clears the footer count, so "R3" alone means three header lines and no
    // footer lines. A missing count or 0 leaves both as they were.
    if (h.value > 0) {
        s.HeadersToReverse = std::min(h.value, ByteMax);
        s.FootersToReverse = 0;
    }
    s.ReversalSet = true;
    Number f = Take(word);
    if (f.failure) return f.failure;
    // A number outside the range is passed over and the earlier setting stands; the same goes for
    // the divider width below.
    if (f.value >= 0 && f.value <= 5) s.FootersToReverse = f.value;
    Number d = Take(word);
    if (d.failure) return d.failure;
    if (d.value >= 1 && d.value <= 9) s.DividerWidth = d.value;
    Number width = Take(word);
    if (width.failure) return width.failure;
    if (width.value > -1) s.HeaderWidth = width.value;
    return std::nullopt;
}

std::optional<ClosingLines> ParseLength(std::string& word, SplitSettings& s) {
    // The search has to come before Take, which erases the front of the word. "-#60" arrives here
    // as "#60" and gives both SelfPaged and a length of 60.
    if (word.find('#') != std::string::npos) s.SelfPaged = true;
    Number n = Take(word);
    if (n.failure) return n.failure;
    // A missing number and 0 both give the default length.
    s.PageLength = n.value >= 1 ? n.value : DefaultPageLength;
    return std::nullopt;
}

} // namespace

// Skips to the next run of digits and erases the word through its end, so any other character
// separates numbers: "M12,345" yields 12 and leaves ",345". No digits yield -1 and an empty word.
std::optional<int> NextNumber(std::string& word, std::string& peculiar) {
    std::size_t first = 0;
    while (first < word.size() && !IsDigit(word[first]))
        ++first;
    std::size_t end = first;
    while (end < word.size() && IsDigit(word[end]))
        ++end;
    if (end - first > MaxDigits) {
        // Takes everything from the first digit on, not just the digits: "M12345x" reports
        // "12345x".
        peculiar = word.substr(first);
        word.erase(0, end);
        return std::nullopt;
    }
    int value = -1;
    if (end > first) {
        value = 0;
        for (std::size_t i = first; i < end; ++i)
            value = value * 10 + (word[i] - '0');
    }
    word.erase(0, end);
    return value;
}

// Works on its own copy of the word. Letters are matched as capitals only, and an unknown one
// changes nothing and reports no failure.
std::optional<ClosingLines> ParseOption(std::string word, SplitSettings& s) {
    if (!word.empty() && (word[0] == '#' || word[0] == '-' || word[0] == '/')) word.erase(0, 1);
    if (word.empty()) return std::nullopt;
    const char choice = word[0];
    switch (choice) {
    case 'M':
        return ParseMargins(word, s);
    case 'R':
        return ParseReversal(word, s);
    case 'L':
    case '#':
        return ParseLength(word, s);
    case 'N':
        s.NoSplit = true;
        break;
    case 'A':
        s.ReverseAll = true;
        break;
    default:
        break;
    }
    return std::nullopt;
}

ClosingLines NotAParameter(const std::string& word) {
    return {word + " isn't a proper parameter",
            std::string("Must start with ") + DQ + "/" + DQ + " or " + DQ + "-" + DQ};
}

ClosingLines PathIsNoOption(const std::string& word) {
    return {word + " isn't a proper parameter", "Only one file can be split at a time"};
}

// From "/tmp/longfilename.txt" OpenName keeps the spelling given, InputName is the same in
// capitals, and the outputs are LONGFILE.ODD and LONGFILE.EVN, without the directory.
void BuildNames(const std::string& name, SplitSettings& s) {
    s.OpenName = toolkit::TrimSet(name);
    std::string rest = toolkit::UpperCase(s.OpenName);
    // The directory part ends at the last ":", "\" or "/" (POSIX paths too).
    const std::size_t cut = rest.find_last_of(":\\/");
    std::string directory;
    if (cut != std::string::npos) {
        directory = rest.substr(0, cut + 1);
        rest.erase(0, cut + 1);
    }
    s.InputName = directory + rest;
    rest = toolkit::TrimSet(rest);
    if (rest.find('.') == std::string::npos) rest += '.';
    // The name part keeps its first 8 characters (the extension matters only for the input).
    const std::size_t dot = rest.find('.');
    // The first dot ends the base name, so "A.B.C" gives "A".
    s.BaseName = rest.substr(0, std::min<std::size_t>(dot, 8));
    s.OddName = s.BaseName + (s.NoSplit ? ".OUT" : ".ODD");
    s.EvenName = s.BaseName + ".EVN";
}

} // namespace tarnwick
