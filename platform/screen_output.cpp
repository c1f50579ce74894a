#include "platform/screen_output.h"

#include <atomic>
#include <string>

#include "platform/control_sequences.h"
#include "platform/exit_chain.h"
#include "platform/screen_renderer.h"
#include "platform/text_memory.h"
#include "platform/video_bios.h"

namespace platform {

namespace {

struct ScreenOutput {
    bool started = false;
    ScreenRenderer renderer;
    std::string frame; // reserved once, so a frame at exit needs no allocation
    std::optional<TerminalDimensions> size;
    bool sizeRead = false;
    ScreenSink sink = nullptr;
    TerminalDimensions sinkSize{};
    // What the last frame was made from; a flush with nothing new does nothing (and so a
    // program that never touches the screen sends nothing at all).
    std::uint64_t generation = 0, cursorMoves = 0;
    bool cursorShows = true, blinkOn = true, invalidated = false;
    bool cursorAssumed = false;      // the renderer was told where the terminal's cursor starts
    TerminalDimensions needs{};      // SetScreenNeeds
    bool noticeShown = false;        // the small-window notice stands on the terminal
    TerminalDimensions noticeSize{}; // the window size the notice names
    bool finishing = false;          // the exit's frame is drawn whatever the size
};

ScreenOutput output;
std::atomic<bool> flushing{false}; // a signal's exit step must not re-enter a frame

std::optional<TerminalDimensions> ReadSize() {
    if (output.sink) return output.sinkSize;
    if (!TerminalAvailable()) return std::nullopt;
    auto size = TerminalSize();
    if (!size || size->rows <= 0 || size->columns <= 0) size = TerminalDimensions{25, 80};
    return size;
}

void Write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (output.sink)
        output.sink(bytes);
    else
        TerminalWrite(bytes);
}

RenderInput CurrentInput() {
    RenderInput input;
    input.memory = ViewTextMemory();
    input.scrolls = PendingTextScrolls();
    input.scrollsComplete = PendingTextScrollsComplete();
    const CursorInfo cursor = GetCursor(0);
    input.cursorRow = cursor.row;
    input.cursorColumn = cursor.column;
    input.cursorVisible = CursorShows();
    input.blinkOn = BlinkEnabled();
    input.terminalRows = output.size ? output.size->rows : 25;
    input.terminalColumns = output.size ? output.size->columns : 80;
    return input;
}

bool TooSmall() {
    return !output.finishing && output.size &&
           (output.size->rows < output.needs.rows || output.size->columns < output.needs.columns);
}

// Stands in for the screen while the window is too small; drawn once per size.
void ShowSizeNotice() {
    if (output.noticeShown && output.noticeSize == *output.size) return;
    output.noticeShown = true;
    output.noticeSize = *output.size;
    namespace seq = sequences;
    std::string notice(seq::SelectGraphicRenditionReset.View());
    notice += seq::EraseInDisplayAll.View();
    notice += seq::CursorHome.View();
    // Short lines, so that they stay readable in a narrow window.
    notice += "This window is " + std::to_string(output.size->columns) + " columns by " +
              std::to_string(output.size->rows) + " rows;\r\nthis screen needs at least " +
              std::to_string(output.needs.columns) + " columns by " +
              std::to_string(output.needs.rows) + " rows.\r\nMake the window larger to go on.";
    Write(notice);
    InvalidateScreen(); // the whole screen is drawn again once the window is large enough
}

void ReserveFrame() {
    const std::size_t capacity = ScreenRenderer::FrameCapacity(TextRows());
    if (output.frame.capacity() < capacity) output.frame.reserve(capacity);
}

} // namespace

std::optional<TerminalDimensions> ScreenOutputSize() {
    if (!output.sizeRead) {
        output.size = ReadSize();
        output.sizeRead = true;
    }
    return output.size;
}

void StartScreenOutput() {
    if (output.started) return;
    output.started = true;
    // Opening the terminal first chains its restore before this, so the restore runs after
    // the last frame.
    (void)TerminalAvailable();
    ReserveFrame(); // so the last frame, which a signal may bring, needs no allocation
    AddBeforeWaitHook(FlushScreen);
    AddExitHandler(FinishScreen);
}

void UseScreenSink(ScreenSink sink, int rows, int columns) {
    output.renderer = ScreenRenderer{};
    output.cursorAssumed = false;
    output.sink = sink;
    output.sinkSize = TerminalDimensions{rows, columns};
    output.size = ReadSize();
    output.sizeRead = true;
    output.generation = TextMemoryGeneration();
    output.cursorMoves = CursorMoves();
    output.cursorShows = CursorShows();
    output.blinkOn = BlinkEnabled();
    output.invalidated = false;
}

void InvalidateScreen() {
    output.renderer.Invalidate();
    output.invalidated = true;
}

bool ScreenWasDrawn() {
    return output.renderer.Drew();
}

void FlushScreen() {
    if (flushing.exchange(true)) return;
    if (!output.sink && !TerminalAvailable()) {
        flushing = false;
        return;
    }
    (void)ScreenOutputSize();
    if (!output.sink) {
        if (TerminalResized()) {
            output.size = ReadSize();
            InvalidateScreen();
        }
        if (TerminalResumed()) InvalidateScreen();
    }
    if (TooSmall()) {
        ShowSizeNotice();
        flushing = false;
        return;
    }
    if (output.noticeShown) {
        output.noticeShown = false;
        Write(sequences::EraseInDisplayAll.View()); // the notice goes before the screen comes back
        InvalidateScreen();
    }
    const bool changed = output.invalidated || output.generation != TextMemoryGeneration() ||
                         output.cursorMoves != CursorMoves() ||
                         output.cursorShows != CursorShows() || output.blinkOn != BlinkEnabled();
    if (changed) {
        ReserveFrame();
        output.frame.clear();
        // Where the cursor stood at start is asked (once) before anything is drawn over it.
        const RenderInput input = CurrentInput();
        if (!output.cursorAssumed) {
            output.cursorAssumed = true;
            if (auto start = StartCursor())
                output.renderer.AssumeCursorAt(start->row, start->column);
        }
        output.renderer.Render(input, output.frame);
        ClearPendingTextScrolls();
        output.invalidated = false;
        output.generation = TextMemoryGeneration();
        output.cursorMoves = CursorMoves();
        output.cursorShows = CursorShows();
        output.blinkOn = BlinkEnabled();
        Write(output.frame);
    }
    flushing = false;
}

void SetScreenNeeds(int rows, int columns) {
    output.needs = TerminalDimensions{rows, columns};
}

void FinishScreen() {
    if (flushing.load()) return; // cut short inside a frame: the terminal restore tidies up
    output.finishing = true;
    FlushScreen();
    if (!output.renderer.Drew()) return;
    flushing = true;
    output.frame.clear();
    output.renderer.Finish(CurrentInput(), output.frame);
    Write(output.frame);
    flushing = false;
}

} // namespace platform
