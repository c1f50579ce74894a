// Wendimar's counting engine on text in memory, block by block as the program reads it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "wendimar/control_list.h"
#include "wendimar/count_engine.h"

namespace {

enum class Tabs {
    None,
    Scattered, // about one byte in 32, so a line holds none, one or several
    TwoALine,  // two in every line at random places, as the whole-program benchmark has
    FixedTwo,  // two in every line at the same places: what mispredicted branches cost
};

// Lines of 40 to 79 characters ending in CR LF, a form feed after every 60th line.
std::string MakeText(std::size_t bytes, Tabs tabs) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(40, 79), letter(0, 31);
    std::string text;
    text.reserve(bytes + 100);
    for (int line = 1; text.size() < bytes; ++line) {
        const int n = length(random);
        std::string row;
        for (int i = 0; i < n; ++i) {
            const int c = letter(random);
            row += c < 26 ? static_cast<char>('a' + c)
                          : (tabs == Tabs::Scattered && c == 26 ? '\t' : ' ');
        }
        if (tabs == Tabs::FixedTwo) {
            row.insert(30, 1, '\t');
            row.insert(10, 1, '\t');
        }
        if (tabs == Tabs::TwoALine) {
            std::uniform_int_distribution<int> place(0, n);
            int a = place(random), b = place(random);
            if (a > b) std::swap(a, b);
            row.insert(static_cast<std::size_t>(b), 1, '\t');
            row.insert(static_cast<std::size_t>(a), 1, '\t');
        }
        text += row + "\r\n";
        if (line % 60 == 0) text += '\f';
    }
    return text;
}

// A poll that never stops, as a run on a terminal has.
class NeverStop final : public wendimar::StopPoll {
  public:
    bool StopRequested() override { return false; }
};

void CountText(benchmark::State& state, Tabs tabs, bool verbose, bool polled = false,
               unsigned tabWidth = 8) {
    const std::string text = MakeText(16 << 20, tabs);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    constexpr std::size_t block = 32767 * 8;
    wendimar::RunState options;
    options.Verbose = verbose;
    options.TabWidth = tabWidth;
    NeverStop poll;
    for (auto _ : state) {
        wendimar::PageRecords records;
        wendimar::CountEngine engine(options, records, polled ? &poll : nullptr);
        for (std::size_t at = 0; at < text.size(); at += block)
            engine.Feed(data + at, std::min(block, text.size() - at));
        benchmark::DoNotOptimize(engine.Finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CountPlainText(benchmark::State& state) {
    CountText(state, Tabs::None, false);
}
void BM_CountTextWithTabs(benchmark::State& state) {
    CountText(state, Tabs::Scattered, false);
}
void BM_CountTwoTabsALine(benchmark::State& state) {
    CountText(state, Tabs::TwoALine, false);
}
void BM_CountTwoTabsEvery5(benchmark::State& state) {
    CountText(state, Tabs::TwoALine, false, false, 5);
}
void BM_CountFixedTabs(benchmark::State& state) {
    CountText(state, Tabs::FixedTwo, false);
}
void BM_CountVerbose(benchmark::State& state) {
    CountText(state, Tabs::None, true);
}
void BM_CountPlainPolled(benchmark::State& state) {
    CountText(state, Tabs::None, false, true);
}
void BM_CountTwoTabsPolled(benchmark::State& state) {
    CountText(state, Tabs::TwoALine, false, true);
}
// Walked chunk by chunk, as where the processor cannot list the control bytes per piece.
void CountWalked(benchmark::State& state, Tabs tabs) {
    wendimar::AllowControlLists(false);
    CountText(state, tabs, false);
    wendimar::AllowControlLists(true);
}
void BM_CountPlainTextWalked(benchmark::State& state) {
    CountWalked(state, Tabs::None);
}
void BM_CountTwoTabsALineWalked(benchmark::State& state) {
    CountWalked(state, Tabs::TwoALine);
}

} // namespace

BENCHMARK(BM_CountPlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountTextWithTabs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountTwoTabsALine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountFixedTabs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountTwoTabsEvery5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountVerbose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountPlainPolled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountTwoTabsPolled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountPlainTextWalked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountTwoTabsALineWalked)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
