// Generated texts for the tests of Wendimar's counting: random bytes, and texts shaped like
// real files with every kind of byte that has a rule of its own.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace wendimar::test_texts {

// Bytes drawn from an alphabet weighted toward the ones with rules of their own.
inline std::string RandomBytes(std::mt19937& random, std::size_t size,
                               const std::string& alphabet) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string bytes(size, ' ');
    for (char& c : bytes)
        c = alphabet[pick(random)];
    return bytes;
}

// Text shaped like a real file: indented lines of words, tabs, line ends of every kind, form
// feeds, overstruck lines, and now and then a stray control or high byte.
inline std::string ShapedText(std::mt19937& random, std::size_t lines) {
    std::uniform_int_distribution<int> percent(0, 99), length(0, 90), indent(0, 12);
    std::string text;
    for (std::size_t line = 0; line < lines; ++line) {
        if (percent(random) < 20) text.append(static_cast<std::size_t>(indent(random)), ' ');
        if (percent(random) < 10) text += '\t';
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            const int p = percent(random);
            text += p < 12   ? ' '
                    : p < 15 ? '\t'
                    : p < 16 ? '\b'
                    : p < 17 ? '\x82'
                    : p < 18 ? '\x1b'
                             : static_cast<char>('a' + p % 26);
        }
        const int end = percent(random);
        text += end < 60   ? "\r\n"
                : end < 80 ? "\n"
                : end < 88 ? "\r"
                : end < 92 ? "\r\r\n"
                           : "\n\r";
        if (percent(random) < 4) text += '\f';
        if (percent(random) < 1) text += '\x1a';
    }
    return text;
}

} // namespace wendimar::test_texts
