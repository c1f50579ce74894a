/*
 * Reads answers from the user after checking that a terminal exists. AskKey and EditAnswer both go
 * through NeedTerminal before they touch the toolkit, and QuitNow takes its keys from AskKey, so a
 * run without a terminal ends with a message instead of waiting for input.
 */
#include "vedrel/questions.h"

#include "platform/terminal.h"
#include "toolkit/lineedit.h"
#include "toolkit/screen.h"
#include "toolkit/script_input.h"
#include "toolkit/sounds.h"
#include "vedrel/final_message.h"
#include "vedrel/status_box.h"

namespace vedrel {

namespace {

char Upper(std::uint8_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

} // namespace

void NeedTerminal() {
    if (!platform::TerminalAvailable()) FatalError(NoTerminalMessage);
}

toolkit::KeyRead AskKey() {
    NeedTerminal();
    return toolkit::ReadKeyboardEx();
}

void EditAnswer(std::string& text, int row, int col, int maxLen) {
    NeedTerminal();
    const std::uint8_t reversed = toolkit::ReversedAttr();
    toolkit::EditLine(text, row, col, reversed, BoxRow(2), 77, reversed, maxLen, false);
}

void QuitNow(int row, int column, std::uint8_t colour) {
    // Its own copy: the question comes up over a screen another question has saved.
    static toolkit::ScreenBuffer beforeQuestion;
    // The buffer is static, so it is allocated by the first call and reused by later ones.
    if (!beforeQuestion && !toolkit::AllocScreenBuffer(beforeQuestion))
        FatalError("Not enough memory for the screen.");
    toolkit::SaveScreen(beforeQuestion);
    toolkit::WriteAt(" Quit now? ", row, column, HighlightOf(colour));
    for (;;) {
        const toolkit::KeyRead key = AskKey();
        // An extended key becomes 0, so its character code cannot pass for Y or N.
        const char c = key.extended ? 0 : Upper(key.character);
        if (c == 'Y' || c == 'N') {
            toolkit::ShowScreenBuffer(beforeQuestion);
            if (c == 'Y') Decline();
            return;
        }
        toolkit::ErrorBeep();
    }
}

} // namespace vedrel
