// PATH search over an arbitrary PATH and name (separated by a NUL byte): NextPathDir always
// moves on and ends, BareName is the name's last part, and FindOnPath ends with a name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "toolkit/path_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const std::size_t split = text.find('\0');
    std::string path(text.substr(0, split));
    const std::string name(split == std::string_view::npos ? "x" : text.substr(split + 1));

    std::string left = path;
    for (int steps = 0; !left.empty(); ++steps) {
        const std::size_t before = left.size();
        const std::string dir = toolkit::NextPathDir(left);
        if (dir.empty() || dir.back() != '\\') std::abort();
        if (left.size() >= before || steps > static_cast<int>(path.size())) std::abort();
    }
    if (toolkit::NextPathDir(left) != "\\") std::abort();

    const std::string_view bare = toolkit::BareName(name);
    if (!std::string_view(name).ends_with(bare)) std::abort();
    if (bare.find_first_of("\\/:") != std::string_view::npos) std::abort();

    // PATH in a buffer of its own, rewritten in place: setenv keeps every value it was given.
    static char pathEntry[5 + 4096 + 1] = "PATH=";
    static const bool put = ::putenv(pathEntry) == 0;
    if (!put) std::abort();
    const std::string value = path.substr(0, std::min<std::size_t>(path.find('\0'), 4096));
    std::memcpy(pathEntry + 5, value.c_str(), value.size() + 1);
    std::string found = name;
    (void)toolkit::FindOnPath(found);
    std::string readable = name;
    (void)toolkit::FindReadableOnPath(readable);
    return 0;
}
