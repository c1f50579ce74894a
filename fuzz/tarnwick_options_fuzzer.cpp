// Tarnwick's option parser and name builder over arbitrary words: the first byte says how many
// words the rest holds (split at NUL bytes), the last word is also a file name. Checks the limits
// the engine relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tarnwick/options.h"
#include "tarnwick/split_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tarnwick::SplitSettings s;
    std::size_t start = 0;
    std::string word;
    while (start <= text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        word = text.substr(start, end - start);
        std::string copy = word, peculiar;
        const std::optional<int> n = tarnwick::NextNumber(copy, peculiar);
        if (n && (*n < -1 || *n > 9999)) std::abort();
        if (copy.size() > word.size()) std::abort();
        // A number of more than 4 digits ends the program: nothing after it counts.
        if (tarnwick::ParseOption(word, s)) return 0;
        start = end + 1;
    }
    if (s.MarginsSet && !tarnwick::MarginsPossible(s.LeftMargin, s.TextWidth, s.PaperWidth))
        std::abort();
    if (!s.MarginsSet && (s.LeftMargin | s.TextWidth | s.PaperWidth) != 0) std::abort();
    if (s.PageLength == 0 || s.PageLength > 9999) std::abort();
    if (s.FootersToReverse < 0 || s.FootersToReverse > 5) std::abort();
    if (s.DividerWidth < 1 || s.DividerWidth > 9) std::abort();
    tarnwick::ApplyMargins(s);
    tarnwick::BuildNames(word, s);
    if (s.BaseName.size() > 8) std::abort();
    if (s.OddName.find_first_of("/\\:") != std::string::npos) std::abort();
    return 0;
}
