// The marker scanner of the executable rewrite over arbitrary bytes. Input: the marker length
// (one byte, 1 to 16), the marker, then the text. The skip-table search must find exactly the
// first occurrence a plain search finds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "toolkit/replace_after_marker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t m = 1 + data[0] % 16;
    if (size < 1 + m) return 0;
    const std::string_view marker(reinterpret_cast<const char*>(data + 1), m);
    const std::uint8_t* text = data + 1 + m;
    const std::size_t length = size - 1 - m;

    const std::size_t plain =
        std::string_view(reinterpret_cast<const char*>(text), length).find(marker);
    const std::optional<std::size_t> found = toolkit::MarkerSearch(marker).FindIn(text, length);
    if (plain == std::string_view::npos ? found.has_value() : found != plain) std::abort();
    return 0;
}
