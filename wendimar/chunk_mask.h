// Which bytes of a 64-byte chunk have a counting rule of their own (those below 0x1B), one bit
// per byte, and whether any byte has its high bit set: the counting engine walks the set bits
// and passes over the plain runs between them at once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wendimar {

constexpr std::size_t ChunkBytes = 64;
// Every byte with a rule of its own lies below this.
constexpr unsigned char PlainFloor = 0x1B;

struct ChunkMask {
    std::uint64_t Special = 0; // bit i: byte i is below PlainFloor
    std::uint64_t Blanks = 0;  // bit i: byte i is a space
    bool HighBits = false;     // some byte is 0x80 or above
};

namespace chunk_detail {
constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Lows = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t Highs = 0x8080808080808080ULL;

// The high bit of each byte of w that is below floor (at most 0x80). Per byte x: x < floor
// exactly when its high bit is clear and (x & 0x7F) + (0x80 - floor) keeps it clear; the sum
// cannot carry into the next byte.
constexpr std::uint64_t BytesBelow(std::uint64_t w, unsigned floor) {
    return ~(((w & Lows) + Ones * (0x80 - floor)) | w) & Highs;
}

// The high bit of each byte of w equal to value.
constexpr std::uint64_t BytesEqual(std::uint64_t w, unsigned char value) {
    return BytesBelow(w ^ (Ones * value), 1);
}

// Gathers the eight byte flags of BytesBelow into the low eight bits, byte 0 in bit 0.
constexpr std::uint64_t Gather(std::uint64_t flags) {
    return ((flags >> 7) * 0x0102040810204080ULL) >> 56;
}
} // namespace chunk_detail

// Eight bytes at a time in plain integers.
inline ChunkMask MaskOfChunkPortable(const unsigned char* p) {
    using namespace chunk_detail;
    ChunkMask mask;
    std::uint64_t all = 0;
    for (std::size_t word = 0; word < ChunkBytes / 8; ++word) {
        std::uint64_t w;
        std::memcpy(&w, p + 8 * word, 8);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        all |= w;
        const unsigned shift = static_cast<unsigned>(8 * word);
        mask.Special |= Gather(BytesBelow(w, PlainFloor)) << shift;
        mask.Blanks |= Gather(BytesEqual(w, 0x20)) << shift;
    }
    mask.HighBits = (all & Highs) != 0;
    return mask;
}

// Always inlined: as a call it returns its masks through memory, which costs as much as the scan.
[[gnu::always_inline]] inline ChunkMask MaskOfChunk(const unsigned char* p) {
#if defined(__SSE2__)
    // Unsigned x <= 0x1A is min(x, 0x1A) == x.
    const __m128i top = _mm_set1_epi8(static_cast<char>(PlainFloor - 1));
    const auto* lanes = reinterpret_cast<const __m128i*>(p);
    const __m128i a = _mm_loadu_si128(lanes), b = _mm_loadu_si128(lanes + 1);
    const __m128i c = _mm_loadu_si128(lanes + 2), d = _mm_loadu_si128(lanes + 3);
    const __m128i sp = _mm_set1_epi8(0x20);
    const auto bits = [](__m128i flags) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(flags)));
    };
    const auto below = [&](__m128i v) { return bits(_mm_cmpeq_epi8(_mm_min_epu8(v, top), v)); };
    ChunkMask mask;
    mask.Special = below(a) | below(b) << 16 | below(c) << 32 | below(d) << 48;
    mask.Blanks = bits(_mm_cmpeq_epi8(a, sp)) | bits(_mm_cmpeq_epi8(b, sp)) << 16 |
                  bits(_mm_cmpeq_epi8(c, sp)) << 32 | bits(_mm_cmpeq_epi8(d, sp)) << 48;
    mask.HighBits = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0;
    return mask;
#else
    return MaskOfChunkPortable(p);
#endif
}

// The mask of the first size bytes (below ChunkBytes) of p; the bits past them are clear.
inline ChunkMask MaskOfPartChunk(const unsigned char* p, std::size_t size) {
    unsigned char padded[ChunkBytes];
    std::memset(padded, 'a', sizeof padded); // plain, high bit clear
    std::memcpy(padded, p, size);
    ChunkMask mask = MaskOfChunk(padded);
    const std::uint64_t inside = (std::uint64_t{1} << size) - 1;
    mask.Special &= inside;
    mask.Blanks &= inside;
    return mask;
}

} // namespace wendimar
