/*
 * Writes prompts, the status line and typed characters straight to the display, and beeps unless
 * the run is quiet. AskOneKey leaves its question standing, so a caller that asked on row 24 must
 * call ShowStatusLine afterwards.
 */
#include "korvan/menu_prompts.h"

#include <string>

#include "korvan/korvan_state.h"
#include "korvan/prompts.h"
#include "platform/crt.h"
#include "platform/video_bios.h"
#include "printerdata/program_state.h"
#include "toolkit/screen.h"
#include "toolkit/sounds.h"

namespace korvan {

namespace {

constexpr int MenuBlankWidth = 78;
constexpr int LastColumn = 80;

char UpperOf(std::uint8_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

} // namespace

void MenuBeep() {
    if (!printerdata::program.Quiet) toolkit::ErrorBeep();
}

char AskOneKey(std::string_view prompt, std::string_view allowed, int row) {
    toolkit::ClearCentred(row, 0);
    toolkit::WriteCentred(prompt, row, toolkit::PlainAttr(), MenuBlankWidth);
    for (;;) {
        const toolkit::KeyRead key = ReadOneKey();
        const char answer = UpperOf(key.character);
        // Since the key was upper-cased, letters in allowed must be capitals: a "y" there would
        // never match. With an empty allowed the loop would not end.
        if (!key.extended && allowed.find(answer) != std::string_view::npos) return answer;
        MenuBeep();
    }
}

void ShowStatusLine() {
    toolkit::WriteAt(korvanState.StatusLine, 24, 2, toolkit::FrameAttr());
}

void EchoAtCursor(std::string_view text) {
    for (char c : text) {
        const int column = platform::CrtWhereX(), row = platform::CrtWhereY();
        if (c == '\b') {
            // Only the cursor moves; the character stays until something is written over it.
            if (column > 1) platform::CrtGotoXY(column - 1, row);
            continue;
        }
        // Read before writing, so typed digits keep the reversed colours of the number field.
        const platform::CharAndAttr cell = platform::ReadCharAndAttr(0);
        toolkit::WriteAt(std::string(1, c), row, column, cell.attribute);
        // At column 80 the cursor stays, and the next character replaces the last one.
        if (column < LastColumn) platform::CrtGotoXY(column + 1, row);
    }
}

} // namespace korvan
