// Wendimar's counting engine on text in memory, block by block as the program reads it.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "wendimar/count_engine.h"

namespace {

// Lines of 40 to 79 characters ending in CR LF, a form feed after every 60th line.
std::string MakeText(std::size_t bytes, bool tabs) {
    // The fixed seed gives each run of one build the same text, so timings of different runs can
    // be compared.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(40, 79), letter(0, 31);
    std::string text;
    // Size is checked only between lines, so the last line can overrun by up to 79 + 2 + 1
    // characters; the spare 100 spares a reallocation.
    text.reserve(bytes + 100);
    for (int line = 1; text.size() < bytes; ++line) {
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            const int c = letter(random);
            // Without tabs, 26 to 31 all become blanks; with them, 26 becomes a tab. The draws are
            // the same either way, so the two texts differ only there.
            text += c < 26 ? static_cast<char>('a' + c) : (tabs && c == 26 ? '\t' : ' ');
        }
        text += "\r\n";
        if (line % 60 == 0) text += '\f';
    }
    return text;
}

void CountText(benchmark::State& state, bool tabs, bool verbose) {
    const std::string text = MakeText(16 << 20, tabs);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    constexpr std::size_t block = 32767;
    wendimar::RunState options;
    options.Verbose = verbose;
    for (auto _ : state) {
        // Built anew for each pass, so no counts carry over; their construction is part of the
        // time.
        wendimar::PageRecords records;
        wendimar::CountEngine engine(options, records);
        for (std::size_t at = 0; at < text.size(); at += block)
            engine.Feed(data + at, std::min(block, text.size() - at));
        // The result is kept live so that the optimizer cannot drop the work behind it.
        benchmark::DoNotOptimize(engine.Finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CountPlainText(benchmark::State& state) { CountText(state, false, false); }
void BM_CountTextWithTabs(benchmark::State& state) { CountText(state, true, false); }
void BM_CountVerbose(benchmark::State& state) { CountText(state, false, true); }

} // namespace

BENCHMARK(BM_CountPlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountTextWithTabs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountVerbose)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
