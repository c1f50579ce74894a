// The screen renderer on a menu-sized screen: bytes sent (and time taken) for a whole screen,
// for a one-cell change, for moving a selection bar, and for repainting the whole screen every
// frame, the baseline a diff must beat.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/screen_renderer.h"
#include "platform/text_memory.h"

namespace {

using platform::RenderInput;
using platform::ScreenRenderer;

constexpr std::uint8_t Plain = 0x02, Emphasized = 0x0E, Frame = 0x60, Reversed = 0x70;

void Put(int row, int column, std::uint8_t character, std::uint8_t attr) {
    const std::uint8_t cell[2] = {character, attr};
    platform::StoreTextMemory(static_cast<std::size_t>(row) * 160 + 2 * column, cell, 2);
}

void PutText(int row, int column, const std::string& text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
        Put(row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attr);
}

// A four-column instruction menu: title and key bar, a double frame, 17 entries a column,
// the selection bar on one of them, and a status line.
void DrawMenu(int selected) {
    platform::ResetTextMemory(25);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            Put(r, c, ' ', Plain);
    PutText(0, 0, std::string(80, ' '), Frame);
    PutText(0, 30, " Korvan 2.96 ", Frame);
    PutText(1, 1, " F1 Help  F2 DOS   F3 Setup   F5 Test   F7 Send File  F9 To File  <Esc> Quit ",
            Frame);
    Put(2, 0, 0xC9, Frame), Put(2, 79, 0xBB, Frame), Put(21, 0, 0xC8, Frame),
        Put(21, 79, 0xBC, Frame);
    for (int c = 1; c < 79; ++c)
        Put(2, c, 0xCD, Frame), Put(21, c, 0xCD, Frame);
    for (int r = 3; r < 21; ++r)
        Put(r, 0, 0xBA, Frame), Put(r, 79, 0xBA, Frame);
    const char* names[] = {"Bold",    "Italic",    "Condensed", "Elite",     "Pica",  "NLQ",
                           "Draft",   "Underline", "Double",    "Wide",      "Super", "Sub",
                           "Six LPI", "Eight LPI", "Reset",     "Form feed", "Margin"};
    for (int column = 0; column < 4; ++column) {
        for (int entry = 0; entry < 17; ++entry) {
            const std::string text = std::string(" ") + names[entry] + std::string(12, ' ');
            const bool bar = column * 17 + entry == selected;
            PutText(4 + entry, 2 + column * 19, text.substr(0, 13), bar ? Reversed : Plain);
            PutText(4 + entry, 15 + column * 19, entry % 3 == 0 ? " On " : " -- ", Emphasized);
        }
    }
    PutText(23, 1, std::string(78, ' '), Frame);
    PutText(23, 20, "Use the arrows, then <Enter> to send", Frame);
}

RenderInput Input() {
    RenderInput input;
    input.memory = platform::ViewTextMemory();
    input.cursorRow = 25; // hidden below the last row, as the menu keeps it
    input.cursorVisible = false;
    return input;
}

void FullMenuScreen(benchmark::State& state) {
    DrawMenu(0);
    std::string out;
    out.reserve(ScreenRenderer::FrameCapacity(25));
    for (auto _ : state) {
        ScreenRenderer renderer;
        out.clear();
        renderer.Render(Input(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(FullMenuScreen);

void OneCellChange(benchmark::State& state) {
    DrawMenu(0);
    ScreenRenderer renderer;
    std::string out;
    out.reserve(ScreenRenderer::FrameCapacity(25));
    renderer.Render(Input(), out);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        Put(12, 40, flip ? 'x' : 'y', Emphasized);
        out.clear();
        renderer.Render(Input(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(OneCellChange);

// The selection bar moves one entry down: two entries of 13 cells change colour.
void SelectionBarMove(benchmark::State& state) {
    ScreenRenderer renderer;
    std::string out;
    out.reserve(ScreenRenderer::FrameCapacity(25));
    DrawMenu(0);
    renderer.Render(Input(), out);
    std::size_t bytes = 0;
    int selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int from = selected;
        selected = (selected + 1) % 17;
        PutText(4 + from, 2, std::string(" Entry       ").substr(0, 13), Plain);
        PutText(4 + selected, 2, std::string(" Entry       ").substr(0, 13), Reversed);
        state.ResumeTiming();
        out.clear();
        renderer.Render(Input(), out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SelectionBarMove);

// Baseline: every frame repaints the whole screen (what a renderer without a diff sends even
// for a one-cell change).
void RepaintEveryFrame(benchmark::State& state) {
    DrawMenu(0);
    ScreenRenderer renderer;
    std::string out;
    out.reserve(ScreenRenderer::FrameCapacity(25));
    for (auto _ : state) {
        renderer.Invalidate();
        out.clear();
        renderer.Render(Input(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(RepaintEveryFrame);

} // namespace

BENCHMARK_MAIN();
