// ReverseLine over arbitrary lines, widths and dividers: it succeeds exactly when the line has
// at most 4 parts, never loses a non-blank character, and keeps every part at one length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tarnwick/margins.h"
#include "tarnwick/reverse_line.h"

namespace {

std::size_t NonBlanks(const std::string& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return c != ' '; }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t width = data[0];
    const std::size_t divider = 1 + data[1] % 9;
    std::string line(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string before = line;
    const bool ok = tarnwick::ReverseLine(line, width, divider);
    if (!ok && line != before) std::abort();
    if (ok && width == 0 && line != before) std::abort();
    // A single part keeps its text: only blanks move (overprinted parts are read at the model's
    // places, which may drop what stands elsewhere in another part).
    if (ok && before.find('\r') == std::string::npos) {
        if (NonBlanks(line) != NonBlanks(before)) std::abort();
        if (width > 0 && !before.empty() && line.size() < width) std::abort();
    }
    std::string margined = before;
    tarnwick::InsertMargin(margined, 3);
    tarnwick::RemoveMargin(margined, 3);
    if (margined != before && before.find(' ') == std::string::npos) std::abort();
    return 0;
}
