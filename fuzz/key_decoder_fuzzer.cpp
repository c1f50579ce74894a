// Arbitrary terminal bytes and silences into the key decoder: it must never crash, never keep
// a sequence open past a full time-out, and never give a key without a character or a scan.
//
// Input bytes are fed as they are, except 0xFF t: t = 0 feeds 0xFF itself, any other t is a
// silence of t - 1 milliseconds (so both sides of the Esc time-out are reached). An odd first
// byte makes the decoder expect a cursor position report.
#include <cstddef>
#include <cstdint>

#include "platform/key_decoder.h"

namespace {

void TakeAll(platform::KeyDecoder& decoder) {
    while (decoder.HasKey()) {
        const platform::BiosKey key = decoder.TakeKey();
        if (key.character == 0 && key.scan == 0) __builtin_trap();
    }
    (void)decoder.TakeCursorReport();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::KeyDecoder decoder;
    if (size > 0 && (data[0] & 1)) decoder.ExpectCursorReport();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 1 < size) {
            const std::uint8_t t = data[++i];
            if (t == 0) {
                decoder.Add(0xFF);
            } else {
                const std::chrono::milliseconds silence{t - 1};
                decoder.Timeout(silence);
                if (silence >= platform::KeyDecoder::EscTimeout && decoder.Pending()) __builtin_trap();
            }
        } else {
            decoder.Add(data[i]);
        }
        TakeAll(decoder);
    }
    decoder.Timeout(platform::KeyDecoder::EscTimeout);
    if (decoder.Pending()) __builtin_trap();
    TakeAll(decoder);
    return 0;
}
