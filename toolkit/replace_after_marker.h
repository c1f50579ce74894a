// Overwriting the bytes that follow a marker inside a file, searched in bounded windows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace toolkit {

// Window size limit of the search: larger files are read in overlapping windows of this size.
inline constexpr std::size_t MarkerWindowMax = 32768;

// The skip table of a marker over all 256 byte values.
struct MarkerSearch {
    explicit MarkerSearch(std::string_view marker);
    // Offset of the first occurrence of the marker in text, if any.
    std::optional<std::size_t> FindIn(const std::uint8_t* text, std::size_t length) const;

  private:
    std::string_view marker_;
    std::array<std::size_t, 256> skip_{};
    std::size_t lastShift_ = 0; // safe shift when the marker's last byte matched
};

// Finds the first occurrence of marker at or after byte offset start of the named file and
// overwrites the bytes right after it with replacement; the file keeps its size and every other
// byte. False, with nothing changed, when the file is missing or empty, the marker is empty or
// does not occur, the replacement would run past the end of the file, no window fits in the
// heap, or the write fails. A name longer than 40 characters is refused rather than cut, so
// that a shortened name never has another file rewritten.
bool ReplaceAfterMarker(std::string_view name, std::uint32_t start, std::string_view marker,
                        std::string_view replacement, std::uint16_t extraOverlap);

} // namespace toolkit
