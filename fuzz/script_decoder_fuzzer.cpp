// The script input buffer over arbitrary input: filling, key decoding, word taking and
// DecodeEscapes must stay inside their buffers and always come to an end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "toolkit/script_input.h"

namespace {

// Reads keys until the buffer runs dry; every read uses at least one character.
void Drain() {
    const std::size_t held = toolkit::ScriptContents().size();
    std::size_t reads = 0;
    while (toolkit::ScriptActive()) {
        (void)toolkit::ReadScriptKeyEx();
        if (++reads > held) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool keyboardSet = [] {
        // The keyboard must never be reached while the buffer lasts; when a key read lands
        // there (a 0 as the last character), it gets Enter.
        toolkit::SetKeyboardReader([] { return platform::BiosKey{13, 28}; });
        return true;
    }();
    (void)keyboardSet;
    if (size < 2) return 0;
    const auto variant = (data[0] & 1) ? toolkit::ScriptVariant::VedrelTarnwick
                                       : toolkit::ScriptVariant::KorvanDobbrin;
    const std::uint8_t word = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t split = text.size() > 0 ? (data[0] >> 1) % (text.size() + 1) : 0;

    const std::string decoded = toolkit::DecodeEscapes(text);
    if (decoded.size() > text.size()) std::abort();

    if (!toolkit::LoadScript(text.substr(0, split), text.substr(split), variant)) return 0;
    Drain();
    toolkit::ResetScript();
    Drain();

    std::string s;
    toolkit::TakeScriptWord(s, word, (word & 1) != 0);
    if (s.size() > 255) std::abort();
    Drain();
    toolkit::TakeScriptWord(s, 0, false);
    Drain();
    return 0;
}
