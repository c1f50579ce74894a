#include "toolkit/line_ends.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PLATEN_LINE_ENDS_AVX2 1
#elif defined(__SSE2__)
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

struct Portable {
    static std::uint64_t Bits64(const std::uint8_t* bytes) {
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8(static_cast<char>(LineFeed));
        const __m128i ff = _mm_set1_epi8(static_cast<char>(FormFeed));
        auto part = [&](int k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
            const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, ff));
            return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(hit)))
                   << (16 * k);
        };
        return part(0) | part(1) | part(2) | part(3);
#else
        return EndBits(bytes, 64);
#endif
    }
};

#if defined(PLATEN_LINE_ENDS_AVX2)
struct Avx2 {
    __attribute__((target("avx2"))) static std::uint64_t Bits64(const std::uint8_t* bytes) {
        const __m256i lf = _mm256_set1_epi8(static_cast<char>(LineFeed));
        const __m256i ff = _mm256_set1_epi8(static_cast<char>(FormFeed));
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
        const __m256i hitLo = _mm256_or_si256(_mm256_cmpeq_epi8(lo, lf), _mm256_cmpeq_epi8(lo, ff));
        const __m256i hitHi = _mm256_or_si256(_mm256_cmpeq_epi8(hi, lf), _mm256_cmpeq_epi8(hi, ff));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(hitLo)) |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hitHi)))
                   << 32;
    }
};
#endif

// Lists the positions of the set bits (base + bit index) at `at + listed`. Text holds a few ends
// per 64 bytes, so Spare positions are written, unrolled, without asking how many there are
// (slots beyond the count are overwritten later): a branch per end would be mispredicted at
// nearly every line, and a loop is twice as slow. Three cover nearly every 64 bytes of prose and
// most of short-lined text; a fourth cost more than the rare longer way it saved.
[[gnu::always_inline]] inline void Flatten(std::uint16_t* at, std::int32_t& listed,
                                           std::int32_t base, std::uint64_t bits) {
    static_assert(LineEnds::Spare == 3);
    // The top bit stands in when no bit is left, so that the bit index is never asked of 0:
    // compilers give that case a branch of its own, mispredicted as often as the count changes.
    constexpr std::uint64_t Top = std::uint64_t{1} << 63;
    auto next = [&] {
        const auto end = static_cast<std::uint16_t>(base + std::countr_zero(bits | Top));
        bits &= bits - 1;
        return end;
    };
    std::uint16_t* out = at + listed;
    const auto n = static_cast<std::int32_t>(std::popcount(bits));
    out[0] = next();
    out[1] = next();
    out[2] = next();
    if (n > LineEnds::Spare) [[unlikely]] {
        for (std::int32_t k = LineEnds::Spare; k < n; ++k)
            out[k] = next();
    }
    listed += n;
}

// Two passes over a stretch: the masks first, then their positions. The block has just been
// read and is rarely in the cache yet; a pass that does little per 64 bytes keeps many loads in
// flight, where one that also lists the positions waits on each.
template <typename Kernel>
[[gnu::always_inline]] inline std::int32_t ListStretch(std::uint16_t* at, std::int32_t listed,
                                                       const std::uint8_t* bytes, std::int32_t base,
                                                       std::int32_t end) {
    std::uint64_t masks[LineEnds::Stretch / 64];
    const std::int32_t words = (end - base) / 64;
    for (std::int32_t w = 0; w < words; ++w) {
        masks[w] = Kernel::Bits64(bytes + base + 64 * w);
    }
    for (std::int32_t w = 0; w < words; ++w) {
        Flatten(at, listed, base + 64 * w, masks[w]);
    }
    base += 64 * words;
    if (base < end) Flatten(at, listed, base, EndBits(bytes + base, end - base));
    return listed;
}

std::int32_t ListPortable(std::uint16_t* at, std::int32_t listed, const std::uint8_t* bytes,
                          std::int32_t base, std::int32_t end) {
    return ListStretch<Portable>(at, listed, bytes, base, end);
}

#if defined(PLATEN_LINE_ENDS_AVX2)
__attribute__((target("avx2,popcnt,bmi"))) std::int32_t
ListAvx2(std::uint16_t* at, std::int32_t listed, const std::uint8_t* bytes, std::int32_t base,
         std::int32_t end) {
    return ListStretch<Avx2>(at, listed, bytes, base, end);
}

const bool hasAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                     __builtin_cpu_supports("bmi");
#endif

} // namespace

void LineEnds::Build(const std::uint8_t* bytes, std::int32_t count) {
    bytes_ = bytes;
    count_ = std::clamp(count, 0, MaxBytes);
    listed_ = 0;
    listedTo_ = 0;
    next_ = 0;
    ListMore();
}

void LineEnds::ListMore() {
    const std::int32_t end = std::min(listedTo_ + Stretch, count_);
#if defined(PLATEN_LINE_ENDS_AVX2)
    listed_ = hasAvx2 ? ListAvx2(at_, listed_, bytes_, listedTo_, end)
                      : ListPortable(at_, listed_, bytes_, listedTo_, end);
#else
    listed_ = ListPortable(at_, listed_, bytes_, listedTo_, end);
#endif
    listedTo_ = end;
    at_[listed_] = None;
}

} // namespace toolkit
