#include "toolkit/line_ends.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace toolkit {
namespace {

constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t FormFeed = 12;

// Bit i set when bytes[i] is LF or FF, for i below count (at most 64).
std::uint64_t EndBits(const std::uint8_t* bytes, int count) {
    std::uint64_t bits = 0;
    for (int i = 0; i < count; ++i) {
        bits |= static_cast<std::uint64_t>(bytes[i] == LineFeed || bytes[i] == FormFeed) << i;
    }
    return bits;
}

std::uint64_t EndBits64(const std::uint8_t* bytes) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8(static_cast<char>(LineFeed));
    const __m128i ff = _mm_set1_epi8(static_cast<char>(FormFeed));
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, ff));
        bits |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(hit)))
                << (16 * k);
    }
    return bits;
#else
    return EndBits(bytes, 64);
#endif
}

} // namespace

void LineEnds::Build(const std::uint8_t* bytes, std::int32_t count) {
    if (count < 0) count = 0;
    if (count > MaxBytes) count = MaxBytes;
    std::int32_t listed = 0;
    for (std::int32_t base = 0; base < count; base += 64) {
        std::uint64_t bits =
            count - base >= 64 ? EndBits64(bytes + base) : EndBits(bytes + base, count - base);
        while (bits != 0) {
            at_[listed++] = static_cast<std::uint16_t>(base + std::countr_zero(bits));
            bits &= bits - 1;
        }
    }
    at_[listed] = None;
    next_ = 0;
}

} // namespace toolkit
