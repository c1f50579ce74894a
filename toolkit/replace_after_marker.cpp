#include "toolkit/replace_after_marker.h"

#include <algorithm>

#include "platform/dos_file.h"
#include "platform/memory.h"
#include "toolkit/files.h"
#include "toolkit/heap_block.h"

namespace toolkit {

namespace {

constexpr std::size_t NameMax = 40;

} // namespace

MarkerSearch::MarkerSearch(std::string_view marker) : marker_(marker) {
    const std::size_t m = marker.size();
    skip_.fill(m);
    // Positions 1..m: the last occurrence of a byte wins, so the last marker byte has skip 0.
    for (std::size_t i = 1; i <= m; ++i)
        skip_[static_cast<std::uint8_t>(marker[i - 1])] = m - i;
    // A shift of m - j + 1 after a mismatch at position j (with the last byte matched) skips a
    // match when the last byte recurs earlier in the marker ("BAAA" in "xBAAA"). Bounding it by
    // the distance to that earlier occurrence keeps every match; a marker whose last byte is
    // unique (such as "COLORS:") keeps the full shift.
    lastShift_ = m;
    if (m > 0) {
        const std::size_t previous = marker.substr(0, m - 1).rfind(marker[m - 1]);
        if (previous != std::string_view::npos) lastShift_ = m - 1 - previous;
    }
}

std::optional<std::size_t> MarkerSearch::FindIn(const std::uint8_t* text,
                                                std::size_t length) const {
    const std::size_t m = marker_.size();
    if (m == 0 || length < m) return std::nullopt;
    // pos is the text index under the marker's last byte; compare from there backwards.
    for (std::size_t pos = m - 1; pos < length;) {
        std::size_t j = m; // 1-based marker position being compared
        while (j > 0 && text[pos - (m - j)] == static_cast<std::uint8_t>(marker_[j - 1]))
            --j;
        if (j == 0) return pos + 1 - m;
        const std::size_t byMismatch = j < m ? std::min(m - j + 1, lastShift_) : 1;
        pos += std::max(skip_[text[pos]], byMismatch);
    }
    return std::nullopt;
}

bool ReplaceAfterMarker(std::string_view name, std::uint32_t start, std::string_view marker,
                        std::string_view replacement, std::uint16_t extraOverlap) {
    if (name.size() > NameMax || marker.empty()) return false;
    const std::int64_t size = FileSizeOf(name);
    if (size <= 0 || start >= size) return false;
    const auto fileSize = static_cast<std::uint64_t>(size);

    const std::size_t window =
        std::min<std::uint64_t>({fileSize - start, MarkerWindowMax, platform::LargestFreeBlock()});
    // Consecutive windows overlap by this much, so a marker (and the bytes it is followed by)
    // lying across a window border is still seen whole in the next window.
    const std::size_t overlap = marker.size() + replacement.size() + extraOverlap;
    const bool singleWindow = window == fileSize - start;
    if (!singleWindow && window <= overlap) return false; // the windows would never move on
    HeapBlock buffer = HeapBlock::Take(window);
    if (!buffer) return false;

    platform::DosFile file;
    if (!OpenForReading(file, name, true)) return false;
    const MarkerSearch search(marker);
    std::optional<std::uint64_t> found;
    for (std::uint64_t windowStart = start;; windowStart += window - overlap) {
        if (!platform::Seek(file, windowStart)) break;
        const platform::Result<std::size_t> got = platform::ReadBytes(file, buffer.Data(), window);
        if (!got) break;
        if (const auto k = search.FindIn(buffer.Data(), got.Value())) {
            found = windowStart + *k;
            break;
        }
        if (windowStart + window >= fileSize) break; // the last window
    }
    (void)CloseFile(file);
    if (!found) return false;

    const std::uint64_t at = *found + marker.size();
    if (at + replacement.size() > fileSize) return false; // no room: the file must keep its size
    // A running executable (text file busy) is written through a copy that Close renames over
    // it, so the write has only succeeded once Close has.
    platform::Result<platform::DosFile> output =
        platform::OpenFile(name, platform::OpenMode::ReadWrite, 1);
    if (!output) return false;
    const bool written =
        platform::Seek(*output, at).Ok() && platform::WriteBytes(*output, replacement).Ok();
    const bool closed = CloseFile(*output).Ok();
    return written && closed;
}

} // namespace toolkit
