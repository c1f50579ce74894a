/*
 * Turns text memory into the terminal bytes that bring the window up to date. front_ models what
 * the terminal shows; Render replays pending scrolls on the model and the terminal, then draws the
 * known cells that differ and settles the cursor. The position, colour and cursor fields track the
 * terminal's own state, each with a flag that says whether it can be relied on, so a sequence is
 * sent only when needed. Output is appended to the caller's string, and Finish expects a Render
 * with the same input just before it.
 */
#include "platform/screen_renderer.h"

#include <algorithm>

#include "platform/control_sequences.h"
#include "platform/cp437.h"
#include "platform/screen_sequences.h"

namespace platform {

namespace {

// A frame that draws more than a row of cells is held back by the terminal until it is whole.
constexpr int SynchronizedCells = TextColumns;
// Gaps up to this many cells are cheaper to write again than to jump over.
constexpr int LongestRewrittenGap = 3;

// Row-major index into front_ and memory.known; twice this value finds the character in
// memory.bytes, and the attribute follows it. Rows are TextColumns wide even when the window is
// narrower.
constexpr std::size_t CellIndex(int row, int column) {
    return static_cast<std::size_t>(row) * TextColumns + static_cast<std::size_t>(column);
}

// Has to agree with what AppendUtf8 writes, as MoveTo weighs costs with it: 'A' takes 1 byte, the
// full block U+2588 takes 3.
std::size_t Utf8Length(char32_t code) {
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

} // namespace

std::size_t ScreenRenderer::FrameCapacity(int rows) {
    // Per cell at worst a CUP, a full SGR and a three-byte glyph; per scroll the margins, a CUP,
    // a line feed per row and the resets; then the cursor, the update marks and the finish.
    const std::size_t cells = static_cast<std::size_t>(std::max(rows, 1)) * TextColumns;
    // 31 bytes per cell. With 25 rows, perScroll below is 64 + 25 = 89.
    constexpr std::size_t PerCell = 12 + 16 + 3;
    const std::size_t perScroll = 64 + static_cast<std::size_t>(std::max(rows, 1));
    return cells * PerCell + 64 * perScroll + 256;
}

// Starts the model again for new dimensions. Colours stay known, since a change of size does not
// alter them.
void ScreenRenderer::Resize(const RenderInput& input) {
    rows_ = input.memory.rows;
    terminalRows_ = std::max(input.terminalRows, 1);
    terminalColumns_ = std::max(input.terminalColumns, 1);
    front_.assign(static_cast<std::size_t>(rows_) * TextColumns, TerminalCell{});
    positionKnown_ = false;
}

// Only records where the terminal's cursor stands; nothing is sent. Render compares this with the
// wanted place to decide whether a move is needed.
void ScreenRenderer::AssumeCursorAt(int row, int column) {
    cursorKnown_ = true;
    cursorRow_ = row;
    cursorColumn_ = column;
}

// Drops all trust in the model, so the next Render draws each known visible cell and sends full
// state. drew_ is kept, so Finish still ends the screen properly.
void ScreenRenderer::Invalidate() {
    for (TerminalCell& cell : front_)
        cell.shown = false;
    positionKnown_ = false;
    coloursKnown_ = false;
    cursorKnown_ = false;
    cursorShownKnown_ = false;
}

bool ScreenRenderer::Visible(int row, int column) const {
    return row >= 0 && column >= 0 && row < std::min(rows_, terminalRows_) &&
           column < std::min(TextColumns, terminalColumns_);
}

void ScreenRenderer::SetColours(const SgrColours& colours, std::string& out) {
    if (coloursKnown_ && colours == colours_) return;
    // The flag tells the callee whether the old colours can be built on or the change must be
    // complete.
    AppendSgrChange(out, coloursKnown_, colours_, colours);
    colours_ = colours;
    coloursKnown_ = true;
}

// Picks the shortest way to the cell: nothing, rewriting the gap, a relative move, or an absolute
// one. Two ASCII cells cost 2 bytes to rewrite against 4 for ESC [ 2 C, while two box-drawing
// glyphs cost 6 and lose. With the position unknown only the absolute move is possible.
void ScreenRenderer::MoveTo(int row, int column, const RenderInput& input, std::string& out) {
    if (positionKnown_ && atRow_ == row && atColumn_ == column) return;
    const unsigned jump = sequences::CursorPositionLength(row + 1, column + 1);
    if (positionKnown_ && atRow_ == row && column > atColumn_) {
        const int gap = column - atColumn_;
        const unsigned forward = sequences::CursorForwardLength(gap);
        // Cells the terminal already shows in the current colours can simply be written again.
        if (gap <= LongestRewrittenGap && coloursKnown_) {
            std::size_t rewrite = 0;
            bool possible = true;
            for (int c = atColumn_; c < column && possible; ++c) {
                const std::size_t i = CellIndex(row, c);
                const TerminalCell& cell = front_[i];
                // A gap cell qualifies only if the terminal shows it, text memory agrees and its
                // colours are the current ones; otherwise rewriting it would change the picture.
                possible = cell.shown && input.memory.known[i] &&
                           cell.character == input.memory.bytes[2 * i] &&
                           cell.attribute == input.memory.bytes[2 * i + 1] &&
                           AttributeToSgr(cell.attribute, blinkOn_) == colours_;
                if (possible) rewrite += Utf8Length(Cp437GlyphToUnicode(cell.character));
            }
            if (possible && rewrite < std::min(forward, jump)) {
                for (int c = atColumn_; c < column; ++c)
                    AppendUtf8(out, Cp437GlyphToUnicode(front_[CellIndex(row, c)].character));
                atColumn_ = column;
                return;
            }
        }
        if (forward < jump) {
            sequences::AppendCursorForward(out, gap);
            atColumn_ = column;
            return;
        }
    }
    sequences::AppendCursorPosition(out, row + 1, column + 1);
    positionKnown_ = true;
    atRow_ = row;
    atColumn_ = column;
}

// Scrolls the model and the terminal alike, so that only the rows that came in need drawing. The
// two must stay in step, or Render would skip cells that are wrong on the terminal.
void ScreenRenderer::ApplyScroll(const RenderInput& input, const TextScroll& scroll,
                                 std::string& out) {
    const int visibleRows = std::min(rows_, terminalRows_);
    const int top = std::max(scroll.top, 0);
    const int bottom = std::min(scroll.bottom, rows_ - 1);
    const int visibleBottom = std::min(bottom, visibleRows - 1);
    if (top > bottom || scroll.lines <= 0) return;

    // What the terminal shows after it scrolls: the rows move up, and the rows that come in at
    // the bottom of the visible region are blank in the default colours.
    const TerminalCell blank{BlankCharacter, BlankAttribute, true};
    // Going down is safe because each row is read from below, before it is overwritten. With
    // region 0-24, 2 lines and a 20-row window, row 17 takes row 19, rows 18-19 turn blank, and
    // rows 20-24 are reset because the terminal never held them.
    for (int row = top; row <= bottom; ++row) {
        const int from = row + scroll.lines;
        for (int column = 0; column < TextColumns; ++column) {
            TerminalCell& cell = front_[CellIndex(row, column)];
            if (row > visibleBottom || column >= terminalColumns_)
                cell = TerminalCell{};
            else if (from <= visibleBottom)
                cell = front_[CellIndex(from, column)];
            else
                cell = blank;
        }
    }
    // The region lies wholly below the window: the model is updated but no bytes go out.
    if (top > visibleBottom) return;

    // Many terminals fill incoming rows with the current background, so the defaults that the
    // blank cells stand for must be set first.
    SetColours(SgrColours{}, out);
    const bool wholeScreen = top == 0 && visibleBottom == terminalRows_ - 1;
    if (!wholeScreen) sequences::AppendTopBottomMargins(out, top + 1, visibleBottom + 1);
    sequences::AppendCursorPosition(out, visibleBottom + 1, 1);
    // A line feed on the bottom margin scrolls by one row. More feeds than the region has rows
    // would only move blanks.
    out.append(static_cast<std::size_t>(std::min(scroll.lines, visibleBottom - top + 1)),
               sequences::LineFeed);
    if (!wholeScreen) out.append(sequences::ResetTopBottomMargins.View());
    positionKnown_ = false; // DECSTBM homes the cursor
    (void)input;
}

void ScreenRenderer::Render(const RenderInput& input, std::string& out) {
    if (input.memory.rows != rows_ || input.terminalRows != terminalRows_ ||
        input.terminalColumns != terminalColumns_)
        Resize(input);
    // Bit 7 of an attribute means blink or a bright background depending on the mode, so cells
    // with it look different now although their bytes are unchanged.
    if (input.blinkOn != blinkOn_) {
        blinkOn_ = input.blinkOn;
        for (TerminalCell& cell : front_)
            if (cell.attribute & 0x80) cell.shown = false;
    }
    const std::size_t start = out.size();
    positionKnown_ = false; // text written to the terminal by other means moved its cursor

    bool scrolled = false;
    // Scrolls only save output. When the list is incomplete it is skipped, and the comparison
    // below redraws the known cells that differ.
    if (input.scrollsComplete) {
        for (const TextScroll& scroll : input.scrolls) {
            const std::size_t before = out.size();
            ApplyScroll(input, scroll, out);
            scrolled = scrolled || out.size() != before;
        }
    }

    const int visibleRows = std::min(rows_, terminalRows_);
    const int visibleColumns = std::min(TextColumns, terminalColumns_);
    int drawn = 0;
    for (int row = 0; row < visibleRows; ++row) {
        for (int column = 0; column < visibleColumns; ++column) {
            const std::size_t i = CellIndex(row, column);
            // A cell that text memory does not know is left as the terminal has it.
            if (!input.memory.known[i]) continue;
            const std::uint8_t character = input.memory.bytes[2 * i];
            const std::uint8_t attribute = input.memory.bytes[2 * i + 1];
            TerminalCell& cell = front_[i];
            if (cell.shown && cell.character == character && cell.attribute == attribute) continue;
            MoveTo(row, column, input, out);
            SetColours(AttributeToSgr(attribute, blinkOn_), out);
            AppendUtf8(out, Cp437GlyphToUnicode(character));
            cell = TerminalCell{character, attribute, true};
            ++drawn;
            // After the last column a terminal waits to wrap; where its cursor is depends on
            // the terminal, so the next cell gets an absolute move.
            if (++atColumn_ >= terminalColumns_) positionKnown_ = false;
        }
    }
    // This comes before the cursor move, so MoveTo can only rewrite a gap whose cells are in the
    // default colours.
    if (drawn > 0 || scrolled) SetColours(SgrColours{}, out);

    const bool cursorMoved =
        !cursorKnown_ || input.cursorRow != cursorRow_ || input.cursorColumn != cursorColumn_;
    const bool cursorVisible = input.cursorVisible && Visible(input.cursorRow, input.cursorColumn);
    if (cursorVisible) {
        // Drawing and scrolling both carry the terminal's cursor away, so it is put back even when
        // its wanted place has not changed.
        if (drawn > 0 || scrolled || cursorMoved || !cursorShown_ || !cursorShownKnown_) {
            MoveTo(input.cursorRow, input.cursorColumn, input, out);
            AssumeCursorAt(input.cursorRow, input.cursorColumn);
        }
        if (!cursorShown_ || !cursorShownKnown_) out.append(sequences::TextCursorEnable.View());
    } else {
        if (cursorShown_ || !cursorShownKnown_) out.append(sequences::TextCursorDisable.View());
        if (drawn > 0 || scrolled) cursorKnown_ = false; // left after the last cell drawn
    }
    cursorShown_ = cursorVisible;
    cursorShownKnown_ = true;

    if (drawn > SynchronizedCells) {
        // Inserted at start, not at the front of out, so bytes the caller already had there stay
        // outside the update.
        out.insert(start, sequences::BeginSynchronizedUpdate.View());
        out.append(sequences::EndSynchronizedUpdate.View());
    }
    // Stays set from the first bytes on; Finish does nothing without it.
    if (out.size() != start) drew_ = true;
}

void ScreenRenderer::Finish(const RenderInput& input, std::string& out) {
    if (!drew_) return;
    SetColours(SgrColours{}, out);
    const bool cursorVisible = input.cursorVisible && Visible(input.cursorRow, input.cursorColumn);
    // A visible cursor is already where Render put it. Otherwise the last visible row is used, so
    // that the line end below leaves the picture above the prompt.
    if (!cursorVisible) {
        sequences::AppendCursorPosition(out, std::min(rows_, terminalRows_), 1);
        positionKnown_ = false;
    }
    if (!cursorShown_ || !cursorShownKnown_) {
        out.append(sequences::TextCursorEnable.View());
        cursorShown_ = true;
        cursorShownKnown_ = true;
    }
    out.push_back(sequences::CarriageReturn);
    out.push_back(sequences::LineFeed);
}

} // namespace platform
