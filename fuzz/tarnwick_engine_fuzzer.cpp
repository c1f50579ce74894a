// The splitting engine over arbitrary text: the first bytes choose the page length (small and
// large), self-paging, margins, reversal and /N; the rest is the input, read from memory. Checks
// that every page ends as a page must and that the two files hold the same number of pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tarnwick/split_engine.h"
#include "toolkit/textreader.h"

namespace {

struct Sink {
    std::string files[2];
    int pages[2] = {0, 0};
    bool selfPaged = false;
};

bool Write(void* context, int output, const std::uint8_t* bytes, std::size_t count) {
    auto& sink = *static_cast<Sink*>(context);
    if (count == 0) std::abort();
    const char last = static_cast<char>(bytes[count - 1]);
    if (sink.selfPaged ? last != '\n' : last != '\f') std::abort();
    sink.files[output - 1].append(reinterpret_cast<const char*>(bytes), count);
    ++sink.pages[output - 1];
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    tarnwick::SplitSettings s;
    s.PageLength = (data[0] & 0x80) ? 1 + (data[0] & 0x7F) * 40 : 1 + data[0] % 8;
    s.SelfPaged = (data[1] & 1) != 0;
    s.NoSplit = (data[1] & 2) != 0;
    s.ReverseAll = (data[1] & 4) != 0;
    s.HeadersToReverse = (data[2] >> 4) % 7;
    s.FootersToReverse = (data[2] & 0x0F) % 6;
    s.DividerWidth = 1 + data[3] % 9;
    s.LeftMargin = data[3] % 5;
    s.TextWidth = (data[3] >> 2) % 50;
    s.PaperWidth = s.LeftMargin + s.TextWidth + (data[1] >> 4);
    s.HeaderWidth = (data[1] & 8) ? 0 : s.TextWidth;
    s.MarginsSet = s.ReversalSet = true;
    tarnwick::ApplyMargins(s);

    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    toolkit::MemoryText memory{text};
    const bool open = !text.empty() && toolkit::OpenTextSource(toolkit::MemorySource(memory), 0);
    if (!tarnwick::PageBuffer().Reserve(tarnwick::PageBufferSize)) std::abort();
    Sink sink;
    sink.selfPaged = s.SelfPaged;
    tarnwick::SplitHooks hooks;
    hooks.context = &sink;
    hooks.writePage = Write;
    const tarnwick::SplitResult result = tarnwick::SplitText(s, hooks, open);
    toolkit::CloseTextSource();
    if (result.end == tarnwick::SplitEnd::Stopped) std::abort();
    if (result.end == tarnwick::SplitEnd::Done) {
        if (!s.NoSplit && sink.pages[0] != sink.pages[1]) std::abort();
        if (s.NoSplit && sink.pages[1] != 0) std::abort();
        if (result.pageCounts[0] != sink.pages[0] || result.pageCounts[1] != sink.pages[1])
            std::abort();
    }
    return 0;
}
