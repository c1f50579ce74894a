/*
 * Runs one visit of the colour screen and, only when that reports a change, asks for Y or N and
 * hands the answer to WriteColours.
 */
#include "korvan/reconfigure.h"

#include <cstdint>

#include "korvan/colour_menu.h"
#include "korvan/reconfig_input.h"
#include "korvan/write_colours.h"
#include "toolkit/screen.h"

namespace korvan {

namespace {

// Only the letter keys answer: an extended key's scan code is no letter.
bool IsAnswer(const toolkit::KeyRead& key) {
    if (key.extended) return false;
    const std::uint8_t c = key.character;
    return c == 'Y' || c == 'y' || c == 'N' || c == 'n';
}

} // namespace

void Reconfigure(toolkit::ScreenBuffer& buffer, bool& setupRequested, bool& monoRequested) {
    using namespace toolkit;
    ChooseBlinkMode();
    ClearScreenBuffer(buffer, PlainAttr());
    bool changed = false;
    // Cleared before either way out, so a visit without a change leaves no request standing for
    // the main loop.
    setupRequested = false;
    SetBlankWidth(57);
    ColourMenu(buffer, changed, monoRequested);
    ChooseBlinkMode();
    if (!changed) return;

    ClearCentred(20, PlainAttr());
    KeyRead key;
    for (;;) {
        WriteAt("Record this setting permanently? ", 20, 23, PlainAttr());
        WriteAt("(Y/N)", 20, 56, Highlight(PlainAttr()));
        key = ReconfigKey();
        if (IsAnswer(key)) break;
        ReconfigBeep();
    }
    // WriteColours is called after N too, with false. IsAnswer lets only the four letters through,
    // so whatever is not Y here is N.
    WriteColours(buffer, key.character == 'Y' || key.character == 'y');
}

} // namespace korvan
