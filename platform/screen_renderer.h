// Text memory to terminal bytes: a pure renderer that sends only what changed since the last
// frame. No I/O; the screen output (screen_output.h) feeds it and writes its bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/sgr.h"
#include "platform/text_memory.h"

namespace platform {

// Everything one frame depends on.
struct RenderInput {
    TextMemoryView memory;
    std::span<const TextScroll> scrolls; // full-width scrolls since the last frame, in order
    bool scrollsComplete = true;         // false: some scrolls were lost, redraw instead
    int cursorRow = 0;                   // BIOS cursor, 0-based
    int cursorColumn = 0;
    bool cursorVisible = true; // on the screen and not switched off by its shape
    bool blinkOn = true;       // attribute bit 7 blinks (else bright background)
    int terminalRows = 25;     // the window: what lies beyond it is clipped
    int terminalColumns = 80;
};

class ScreenRenderer {
  public:
    // Appends to out the bytes that bring the terminal from the last frame to input: scrolls
    // first (so unknown cells move as text memory did), then every known cell that differs
    // from what the terminal shows, each with a cursor move only when it does not follow the
    // cell before, and SGR only where the colours change; then SGR 0, so text written to the
    // terminal by other means has the default colours, and the cursor. A frame of many cells
    // is wrapped in a synchronized update. Appends nothing when nothing changed.
    void Render(const RenderInput& input, std::string& out);

    // The terminal's cursor stands at (row, column) before the first frame (where it was found
    // at start), so the cursor is placed only once the program puts it elsewhere or draws.
    void AssumeCursorAt(int row, int column);

    // The terminal no longer shows the last frame (a resize, a resume, a child program): the
    // next frame draws every known cell again.
    void Invalidate();

    // Appends the bytes a program that drew leaves as its very last output: the cursor shown
    // again (at column 1 of the last row when it was off the screen) and one line end at it,
    // as the DOS command processor wrote before its prompt. Nothing when nothing was drawn.
    void Finish(const RenderInput& input, std::string& out);

    // True once any frame has sent something.
    bool Drew() const { return drew_; }

    // An upper bound of the bytes one frame of input can take (for a buffer that never grows).
    static std::size_t FrameCapacity(int rows);

  private:
    struct TerminalCell {
        std::uint8_t character = 0;
        std::uint8_t attribute = 0;
        bool shown = false; // the terminal shows this cell as we drew it (or as a scroll left it)
    };

    void Resize(const RenderInput& input);
    void ApplyScroll(const RenderInput& input, const TextScroll& scroll, std::string& out);
    void MoveTo(int row, int column, const RenderInput& input, std::string& out);
    bool Visible(int row, int column) const;
    void SetColours(const SgrColours& colours, std::string& out);

    std::vector<TerminalCell> front_;
    int rows_ = 0, terminalRows_ = 0, terminalColumns_ = 0;
    bool blinkOn_ = true;

    bool positionKnown_ = false; // where the terminal cursor is, within this frame
    int atRow_ = 0, atColumn_ = 0;
    bool coloursKnown_ = false;
    SgrColours colours_{};

    bool cursorKnown_ = false; // the terminal's cursor stands at (cursorRow_, cursorColumn_)
    int cursorRow_ = 0, cursorColumn_ = 0;
    bool cursorShown_ = true; // DECTCEM as last sent; a terminal starts with it shown
    bool cursorShownKnown_ = true;
    bool drew_ = false;
};

} // namespace platform
