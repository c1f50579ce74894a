/*
 * Runs a prompt as a loop of reading a key, applying it and repainting. EditLine builds an
 * EditField that holds text, cursor and mode between keys; HandleKey changes it and its outcome
 * picks a redraw, a beep or neither. Script quote mode and activity are asked for again after a
 * key is read, not kept in the field. The replaceable beep is shared by all calls.
 */
#include "toolkit/lineedit.h"

#include <algorithm>
#include <utility>

#include "platform/video_bios.h"
#include "toolkit/screen_direct.h"
#include "toolkit/sounds.h"

namespace toolkit {

namespace {

constexpr std::uint8_t Escape = 27;
constexpr std::uint8_t DoubleQuote = 34;

std::function<void()> editorBeep;

void Beep() {
    if (editorBeep)
        editorBeep();
    else
        ErrorBeep();
}

// BIOS counts from 0 in a byte, so a place of 0 is held at 0 instead of wrapping to 255.
std::uint8_t BiosPlace(int oneBased) {
    return static_cast<std::uint8_t>(std::clamp(oneBased - 1, 0, 255));
}

// BIOS video service 0x02 on page 0, as the cursor sits in the field on the PC.
void PlaceCursor(const EditField& field) {
    platform::SetCursorPosition(0, BiosPlace(field.row), BiosPlace(field.col + field.pos - 1));
}

void Redraw(EditField& field) {
    WriteAt(field.blank, field.row, field.col, field.attr);
    WriteAt(field.text, field.row, field.col, field.attr);
    // Must precede PlaceCursor: End on a full field leaves pos one past the last cell.
    SettleForRedraw(field);
    PlaceCursor(field);
}

void ShowMode(const EditField& field) {
    WriteAt(field.overwrite ? "Ovr" : "Ins", field.indRow, field.indCol, field.indAttr);
    PlaceCursor(field);
}

ScriptState CurrentScript() {
    return {ScriptQuoteMode(), ScriptActive(), CurrentScriptVariant()};
}

void ReadEditKey(EditField& field) {
    field.key = field.scripted ? ReadScriptKeyEx() : ReadKeyboardEx();
}

void Handle(EditField& field) {
    switch (HandleKey(field, CurrentScript())) {
    case KeyOutcome::Redraw:
        Redraw(field);
        break;
    case KeyOutcome::Beep:
        Beep();
        break;
    case KeyOutcome::Nothing:
        break;
    }
    // Shown even after Nothing, since that is what the Ins key returns when it flips the mode.
    ShowMode(field);
}

// Inside a quoted run of script text a terminator is text until the buffer runs dry.
bool InputEnds(const EditField& field) {
    if (field.full) return true;
    if (!IsTerminator(field.key)) return false;
    return !ScriptQuoteMode() || !ScriptActive();
}

} // namespace

void EditLine(std::string& text, int row, int col, std::uint8_t attr, int indRow, int indCol,
              std::uint8_t indAttr, int maxLen, bool scripted, const CharSet& allowed) {
    EditField field =
        MakeEditField(text, row, col, attr, indRow, indCol, indAttr, maxLen, scripted, allowed);
    SetScriptQuoteMode(false);
    Redraw(field);
    ShowMode(field);

    ReadEditKey(field);
    // Asked before Handle, so the first typed character lands in an emptied field. In quote mode
    // even Enter or an extended key empties it.
    if ((!field.key.extended && field.key.character != 13) || ScriptQuoteMode()) {
        field.text.clear();
        field.pos = 1;
    }
    Handle(field);

    while (!InputEnds(field)) {
        ReadEditKey(field);
        // Without this case HandlePlain would pass the quote on to the ordinary rules and store it
        // wherever allowed contains it.
        const bool closingQuote = CurrentScriptVariant() == ScriptVariant::KorvanDobbrin &&
                                  ScriptQuoteMode() && !ScriptActive() && !field.key.extended &&
                                  field.key.character == DoubleQuote;
        if (closingQuote)
            SetScriptQuoteMode(false);
        else
            Handle(field);
        field.full = static_cast<int>(field.text.size()) == field.maxLen;
    }

    const bool cancelled = !field.key.extended && field.key.character == Escape;
    text = cancelled ? std::string(1, '\0') : std::move(field.text);
}

bool EditCancelled(std::string_view answer) {
    return answer.size() == 1 && answer[0] == '\0';
}

void SetEditorBeep(std::function<void()> beep) {
    editorBeep = std::move(beep);
}

} // namespace toolkit
