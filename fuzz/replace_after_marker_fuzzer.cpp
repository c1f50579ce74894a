// ReplaceAfterMarker's in-place rewrite over arbitrary files, markers, replacements, start
// offsets, overlaps and heap sizes (so windows of every size, overlapping or not): the result
// is the plain search's answer, the file keeps its size and every byte but the replaced ones,
// and a refusal changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

#include "toolkit/replace_after_marker.h"

namespace {

void EnterScratchFolder() {
    static const bool entered = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "platen-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        static const std::string dir = pattern;
        if (::chdir(dir.c_str()) != 0) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        return true;
    }();
    (void)entered;
}

std::string ReadAll(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Input: start (2 bytes), overlap (1), heap (2), repeat (1), marker length (1), replacement
// length (1), then the marker, the replacement and the file's text (repeated to reach large
// files).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 8) return 0;
    EnterScratchFolder();
    const std::uint32_t start = static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8) * 4;
    const std::uint16_t overlap = bytes[2];
    const unsigned heap = static_cast<unsigned>(bytes[3] | bytes[4] << 8);
    const unsigned repeat = 1 + bytes[5] % 64;
    std::string_view rest(reinterpret_cast<const char*>(bytes + 8), size - 8);
    const std::size_t markerLength = std::min<std::size_t>(bytes[6] % 32, rest.size());
    const std::string marker(rest.substr(0, markerLength));
    rest.remove_prefix(markerLength);
    const std::size_t replacementLength = std::min<std::size_t>(bytes[7] % 64, rest.size());
    const std::string replacement(rest.substr(0, replacementLength));
    rest.remove_prefix(replacementLength);
    std::string original;
    for (unsigned i = 0; i < repeat; ++i)
        original += rest;

    {
        std::ofstream out("f.bin", std::ios::binary | std::ios::trunc);
        out.write(original.data(), static_cast<std::streamsize>(original.size()));
    }
    if (heap % 3 == 0)
        ::unsetenv("PLATEN_HEAP");
    else
        ::setenv("PLATEN_HEAP", std::to_string(heap).c_str(), 1);

    const bool replaced = toolkit::ReplaceAfterMarker("f.bin", start, marker, replacement, overlap);
    const std::string after = ReadAll("f.bin");

    std::size_t at = std::string::npos;
    if (!marker.empty() && start < original.size()) at = original.find(marker, start);
    const bool fits =
        at != std::string::npos && at + marker.size() + replacement.size() <= original.size();
    if (replaced) {
        if (!fits) std::abort();
        std::string expected = original;
        expected.replace(at + marker.size(), replacement.size(), replacement);
        if (after != expected) std::abort();
    } else {
        if (after != original) std::abort();
        // Without a heap limit the only refusals are the ones the file itself gives.
        if (heap % 3 == 0 && fits) std::abort();
    }
    ::unsetenv("PLATEN_HEAP");
    return 0;
}
