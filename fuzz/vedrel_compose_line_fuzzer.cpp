// ComposeLine over arbitrary segments and page settings: the width (zero and negative
// included), the page, its offset, the unnumbered pages and the two-sided layout come from the
// first bytes. The line never exceeds the width, never ends in a space and never hangs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "vedrel/compose_line.h"
#include "vedrel/substitute.h"
#include "vedrel/vedrel_state.h"

using namespace vedrel;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::uint16_t Take16(const std::uint8_t*& data, std::size_t& size) {
    std::uint16_t value = 0;
    const std::size_t n = std::min<std::size_t>(size, 2);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetVedrelState();
    // Widths mostly near the real ones, sometimes anywhere in 16 bits.
    const std::uint16_t width = Take16(data, size);
    page.TextWidth = static_cast<std::int16_t>(width & 0x8000 ? width : width % 400);
    engine.PhysicalPage = Take16(data, size);
    page.PageOffset = Take16(data, size);
    const std::uint16_t flags = Take16(data, size);
    page.UnnumberedPages = flags % 10;
    page.Alternate = (flags & 0x100) != 0;
    const bool substitute = (flags & 0x200) != 0;

    // Segments separated by NUL bytes, each up to 255 characters as the model holds them.
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    HeaderLine line;
    for (std::string& segment : line.segment) {
        const std::size_t cut = std::min(rest.find('\0'), rest.size());
        segment = std::string(rest.substr(0, std::min<std::size_t>(cut, 255)));
        rest.remove_prefix(std::min(cut + 1, rest.size()));
        if (substitute) segment = Substitute(segment, HeaderBlock);
    }
    const std::string out = ComposeLine(line);
    Check(out.size() <= static_cast<std::size_t>(std::max<int>(page.TextWidth, 0)));
    Check(out.empty() || out.back() != ' ');
    return 0;
}
