// Dobbrin's command line over arbitrary argument vectors (arguments separated by NUL bytes):
// the parse, the copy counts against a plain reading, and what each output word names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dobbrin/arguments.h"

namespace {

// A plain reading of a copy count: optional sign, decimal digits, within 16 bits.
bool PlainCount(std::string_view text, long& value) {
    if (text.empty()) return false;
    std::size_t at = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (at == text.size()) return false;
    long number = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = std::min(number * 10 + (text[i] - '0'), 100000L); // held above the range
    }
    value = text[0] == '-' ? -number : number;
    return value >= -32768 && value <= 32767;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string> args;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\0', from);
        if (end == std::string_view::npos) end = text.size();
        args.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
    const dobbrin::CommandLine line = dobbrin::ParseCommandLine(args);
    if (args.empty() && !line.ShowUsage) std::abort();
    for (const std::string& word : line.OutWords) {
        const dobbrin::OutChoice choice = dobbrin::ClassifyOutWord(word);
        if (choice.Kind == dobbrin::OutKind::BiosPort && choice.PortNo > 8) std::abort();
    }
    for (const std::string& arg : args) {
        long expected = 0;
        const bool plain = PlainCount(arg, expected);
        const std::optional<std::int16_t> count = dobbrin::CopyCount(arg);
        if (count.has_value() != plain || (count && *count != expected)) std::abort();
    }
    return 0;
}
