// Printer bytes into the page model: MB/s of a letter-like text (lines of words, now and then a
// bold or underlined word, a form feed every 60 lines) through each interpreter, pages handed
// to a sink that drops them. The goal is at least 50 MB/s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "preview/escp_interpreter.h"
#include "preview/pcl_interpreter.h"

namespace {

constexpr std::size_t TextBytes = 16u << 20;
constexpr std::size_t Block = 1u << 16;

std::string MakeText(const std::string& boldOn, const std::string& boldOff) {
    std::string text;
    text.reserve(TextBytes + 200);
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    int line = 0;
    while (text.size() < TextBytes) {
        std::size_t column = 0;
        while (column < 70) {
            // One xorshift step per word supplies its length, weight and letter. The state must
            // not start at 0, or it would stay 0.
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            const std::size_t length = 2 + seed % 9;
            const bool bold = seed % 23 == 0;
            if (bold) text += boldOn;
            text.append(length, static_cast<char>('a' + seed % 26));
            if (bold) text += boldOff;
            text += ' ';
            // Only printed characters count, not the bold codes, so both printers get the same
            // line layout although their codes differ in length.
            column += length + 1;
        }
        text += ++line % 60 == 0 ? "\r\n\f" : "\r\n";
    }
    return text;
}

// Leaves the page untouched, so the time holds no cost of storing or drawing it.
void Drop(void*, preview::Page&&) {}

// The interpreter's functions are template arguments, so one loop serves both printers and calls
// them directly, not through pointers held at run time.
template <class Printer, void (*Start)(Printer&, preview::PageSink),
          void (*Feed)(Printer&, const std::uint8_t*, std::size_t), void (*Finish)(Printer&)>
void Interpret(benchmark::State& state, const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (auto _ : state) {
        auto printer = std::make_unique<Printer>();
        Start(*printer, {nullptr, Drop});
        // Blocks are cut without regard to content, so an escape sequence can be split between two
        // calls of Feed.
        for (std::size_t at = 0; at < text.size(); at += Block)
            Feed(*printer, bytes + at, std::min(Block, text.size() - at));
        Finish(*printer);
        benchmark::DoNotOptimize(printer->unknown.count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void EscpText(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the number
    // of iterations. The literals are split because E and F are hexadecimal digits: in one piece,
    // "\x1bE" would be read as a single, longer escape.
    static const std::string text = MakeText("\x1b" "E", "\x1b" "F");
    Interpret<preview::EscpPrinter, preview::StartEscp, preview::FeedEscp, preview::FinishEscp>(state, text);
}

void PclText(benchmark::State& state) {
    static const std::string text = MakeText("\x1b(s3B", "\x1b(s0B");
    Interpret<preview::PclPrinter, preview::StartPcl, preview::FeedPcl, preview::FinishPcl>(state, text);
}

BENCHMARK(EscpText)->Unit(benchmark::kMillisecond);
BENCHMARK(PclText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
