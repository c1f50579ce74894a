/*
 * Keeps one process-wide copy of the text screen as character and attribute byte pairs, with a
 * flag per cell telling whether the program has set it. Stores, restores and window scrolls change
 * the bytes and flags together and advance a generation counter. Full-width scrolls are also
 * queued, so a reader can replay them before comparing cells, then clear the queue.
 */
#include "platform/text_memory.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/video_bios.h"

namespace platform {

namespace {

constexpr std::size_t MaxPendingScrolls = 64;

struct TextMemory {
    int rows = 0;
    std::vector<std::uint8_t> bytes;
    // One entry per cell, not per byte: 0 until the cell is written or filled, and moved along
    // with it by scrolls.
    std::vector<std::uint8_t> known;
    std::uint64_t generation = 0;
    std::array<TextScroll, MaxPendingScrolls> scrolls{};
    std::size_t scrollCount = 0;
    bool scrollsComplete = true;
};

TextMemory memory;

TextMemory& Memory() {
    // Zero rows means not set up yet; ResetTextMemory stores at least 1, which ends this state.
    if (memory.rows == 0) StartVideo();
    return memory;
}

void MarkKnown(TextMemory& m, std::size_t byteOffset, std::size_t count) {
    if (count == 0) return;
    // Touching either byte marks the whole cell: offset 3 with count 2 covers bytes 3 and 4, so
    // cells 1 and 2.
    const std::size_t first = byteOffset / 2, last = (byteOffset + count - 1) / 2;
    std::fill(m.known.begin() + static_cast<std::ptrdiff_t>(first),
              m.known.begin() + static_cast<std::ptrdiff_t>(last + 1), std::uint8_t{1});
}

void NoteScroll(TextMemory& m, const TextScroll& scroll) {
    if (m.scrollCount > 0) {
        TextScroll& previous = m.scrolls[m.scrollCount - 1];
        if (previous.top == scroll.top && previous.bottom == scroll.bottom) {
            previous.lines =
                std::min(previous.lines + scroll.lines, scroll.bottom - scroll.top + 1);
            return;
        }
    }
    if (m.scrollCount == MaxPendingScrolls) {
        // The scroll is dropped, so the queue alone no longer describes the movement until it is
        // cleared.
        m.scrollsComplete = false;
        return;
    }
    m.scrolls[m.scrollCount++] = scroll;
}

} // namespace

void ResetTextMemory(int rows) {
    // A fresh struct also drops queued scrolls and restarts the generation at 0.
    memory = TextMemory{};
    memory.rows = std::max(rows, 1);
    const std::size_t cells = static_cast<std::size_t>(memory.rows) * TextColumns;
    memory.bytes.resize(cells * 2);
    for (std::size_t i = 0; i < cells; ++i) {
        memory.bytes[2 * i] = BlankCharacter;
        memory.bytes[2 * i + 1] = BlankAttribute;
    }
    memory.known.assign(cells, 0);
}

int TextRows() {
    return Memory().rows;
}

std::size_t TextMemoryBytes() {
    return Memory().bytes.size();
}

void StoreTextMemory(std::size_t byteOffset, const std::uint8_t* bytes, std::size_t count) {
    TextMemory& m = Memory();
    // Checking the offset first keeps the unsigned subtraction below from wrapping.
    if (byteOffset >= m.bytes.size() || count == 0) return;
    count = std::min(count, m.bytes.size() - byteOffset);
    std::copy_n(bytes, count, m.bytes.begin() + static_cast<std::ptrdiff_t>(byteOffset));
    MarkKnown(m, byteOffset, count);
    ++m.generation;
}

void LoadTextMemory(std::size_t byteOffset, std::uint8_t* out, std::size_t count) {
    const TextMemory& m = Memory();
    std::size_t inside =
        byteOffset < m.bytes.size() ? std::min(count, m.bytes.size() - byteOffset) : 0;
    if (inside > 0)
        std::copy_n(m.bytes.begin() + static_cast<std::ptrdiff_t>(byteOffset), inside, out);
    // Bytes past the end read as blank cells, with the parity of the absolute offset choosing
    // character or attribute.
    for (std::size_t i = inside; i < count; ++i)
        out[i] = ((byteOffset + i) % 2 == 0) ? BlankCharacter : BlankAttribute;
}

void SaveTextImage(std::uint8_t* out, std::size_t count, std::uint8_t* known) {
    const TextMemory& m = Memory();
    LoadTextMemory(0, out, count);
    if (known == nullptr) return;
    // Rounds up so a trailing half cell gets a flag: count 5 needs room for 3 entries in known.
    const std::size_t cells = (count + 1) / 2;
    for (std::size_t cell = 0; cell < cells; ++cell)
        known[cell] = cell < m.known.size() ? m.known[cell] : 0;
}

void RestoreTextImage(const std::uint8_t* image, std::size_t count, const std::uint8_t* known) {
    TextMemory& m = Memory();
    count = std::min(count, m.bytes.size());
    if (known == nullptr) {
        // Without flags, every cell the image covers becomes known.
        StoreTextMemory(0, image, count);
        return;
    }
    for (std::size_t at = 0; at < count; at += 2) {
        const std::size_t cell = at / 2;
        const std::size_t width = std::min<std::size_t>(2, count - at);
        const bool blank =
            image[at] == BlankCharacter && (width < 2 || image[at + 1] == BlankAttribute);
        // Only a blank that is unknown on both sides stays unknown; a cell known now must be
        // overwritten, even by a blank.
        if (!known[cell] && !m.known[cell] && blank) continue;
        std::copy_n(image + at, width, m.bytes.begin() + static_cast<std::ptrdiff_t>(at));
        m.known[cell] = 1;
    }
    ++m.generation;
}

void ScrollTextWindowUp(int top, int left, int bottom, int right, int lines,
                        std::uint8_t fillAttr) {
    TextMemory& m = Memory();
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, m.rows - 1);
    right = std::min(right, TextColumns - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    // Zero, negative or oversized counts clear the whole window.
    if (lines <= 0 || lines > height) lines = height;

    const auto cellAt = [](int row, int column) {
        return static_cast<std::size_t>(row) * TextColumns + static_cast<std::size_t>(column);
    };
    for (int row = top; row <= bottom; ++row) {
        const int from = row + lines;
        for (int column = left; column <= right; ++column) {
            const std::size_t to = cellAt(row, column);
            if (from <= bottom) {
                const std::size_t source = cellAt(from, column);
                m.bytes[2 * to] = m.bytes[2 * source];
                m.bytes[2 * to + 1] = m.bytes[2 * source + 1];
                m.known[to] = m.known[source];
            } else {
                m.bytes[2 * to] = BlankCharacter;
                m.bytes[2 * to + 1] = fillAttr;
                m.known[to] = 1;
            }
        }
    }
    ++m.generation;
    // Only a full-width scroll that moves something has a terminal equivalent.
    if (left == 0 && right == TextColumns - 1 && lines < height)
        NoteScroll(m, TextScroll{top, bottom, lines});
}

// The pointers lead into the live vectors, so a view must not be used after ResetTextMemory
// replaces them.
TextMemoryView ViewTextMemory() {
    const TextMemory& m = Memory();
    return TextMemoryView{m.rows, m.bytes.data(), m.known.data()};
}

std::uint64_t TextMemoryGeneration() {
    return Memory().generation;
}

// The span covers the queue itself, whose last entry a later scroll may still change by merging.
std::span<const TextScroll> PendingTextScrolls() {
    const TextMemory& m = Memory();
    return {m.scrolls.data(), m.scrollCount};
}

bool PendingTextScrollsComplete() {
    return Memory().scrollsComplete;
}

void ClearPendingTextScrolls() {
    TextMemory& m = Memory();
    m.scrollCount = 0;
    m.scrollsComplete = true;
}

} // namespace platform
