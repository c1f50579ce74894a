#include "wendimar/control_list.h"

#include "wendimar/chunk_mask.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PLATEN_CONTROL_LISTS 1
#endif

namespace wendimar {
namespace {

bool ProcessorCanList() {
#if defined(PLATEN_CONTROL_LISTS)
    // Asked on first use, after the start-up code, so the detection has surely run.
    static const bool can = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") &&
                                                       __builtin_cpu_supports("avx512bw") &&
                                                       __builtin_cpu_supports("avx512vbmi2") &&
                                                       __builtin_cpu_supports("popcnt"));
    return can;
#else
    return false;
#endif
}

bool listsAllowed = true;

} // namespace

bool ControlListsOn() {
    return listsAllowed && ProcessorCanList();
}

void AllowControlLists(bool allowed) {
    listsAllowed = allowed;
}

#if defined(PLATEN_CONTROL_LISTS)
__attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt"))) std::size_t
ListControlBytes(const unsigned char* piece, std::size_t length, std::uint64_t* texts,
                 std::uint16_t* places, bool& high) {
    const __m512i floor = _mm512_set1_epi8(static_cast<char>(PlainFloor));
    const __m512i space = _mm512_set1_epi8(0x20);
    // The places of the bytes of a chunk, its first half and its second, one per 16-bit lane.
    __m512i low = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                   15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    __m512i highHalf = _mm512_add_epi16(low, _mm512_set1_epi16(32));
    const __m512i step = _mm512_set1_epi16(static_cast<short>(ChunkBytes));
    std::size_t count = 0;
    __mmask64 highBits = 0;
    for (std::size_t at = 0; at < length; at += ChunkBytes) {
        const std::size_t left = length - at;
        // A short last chunk is loaded masked: the bytes past it are not read.
        const __mmask64 inside = left >= ChunkBytes ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
        const __m512i bytes = _mm512_maskz_loadu_epi8(inside, piece + at);
        const __mmask64 controls = _mm512_mask_cmplt_epu8_mask(inside, bytes, floor);
        const __mmask64 blanks = _mm512_cmpeq_epi8_mask(bytes, space);
        highBits |= _mm512_movepi8_mask(bytes);
        texts[at / ChunkBytes] = ~(controls | blanks);
        // Compressed in a register and stored whole: the lanes past the count are scratch.
        const auto first = static_cast<__mmask32>(controls);
        const auto second = static_cast<__mmask32>(controls >> 32);
        _mm512_storeu_si512(places + count, _mm512_maskz_compress_epi16(first, low));
        count += static_cast<std::size_t>(__builtin_popcount(first));
        _mm512_storeu_si512(places + count, _mm512_maskz_compress_epi16(second, highHalf));
        count += static_cast<std::size_t>(__builtin_popcount(second));
        low = _mm512_add_epi16(low, step);
        highHalf = _mm512_add_epi16(highHalf, step);
    }
    high = highBits != 0;
    return count;
}
#else
std::size_t ListControlBytes(const unsigned char*, std::size_t, std::uint64_t*, std::uint16_t*,
                             bool& high) {
    high = false;
    return 0; // never called: ControlListsOn() is false
}
#endif

} // namespace wendimar
