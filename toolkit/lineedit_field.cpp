/*
 * Turns one key at a time into a change of an EditField and tells the caller what to show for it.
 * HandleKey splits extended keys, which move the cursor, delete or switch mode, from plain ones,
 * which are stored or end the input. Positions count from 1, and pos may stand one past the text
 * so that typing appends. After a Redraw outcome the caller runs SettleForRedraw before the next
 * key.
 */
#include "toolkit/lineedit_field.h"

#include <algorithm>

namespace toolkit {

namespace {

constexpr std::uint8_t Backspace = 8;
constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t Escape = 27;
constexpr std::uint8_t DoubleQuote = 34;

int Length(const EditField& field) {
    return static_cast<int>(field.text.size());
}

KeyOutcome Store(EditField& field, std::uint8_t ch) {
    // The cursor never stands more than one place past the text; held so for any caller.
    field.pos = std::clamp(field.pos, 1, Length(field) + 1);
    const auto c = static_cast<char>(ch);
    const std::size_t at = static_cast<std::size_t>(field.pos - 1);
    if (field.overwrite) {
        if (Length(field) < field.pos) {
            if (field.text.size() < EditMaxLen) field.text.push_back(c);
        } else {
            field.text[at] = c;
        }
    } else {
        // With maxLen 5, X typed at pos 2 of "ABCDE" gives "AXBCDE", then "AXBCD".
        field.text.insert(at, 1, c);
        // A full field loses its last character.
        if (Length(field) > field.maxLen) field.text.pop_back();
    }
    if (field.pos < field.maxLen) ++field.pos;
    // EditLine handles the first key before its loop, where full is otherwise worked out, so a
    // one-character field has to report itself full here.
    if (field.maxLen == 1) field.full = true;
    return KeyOutcome::Redraw;
}

// Serves Del and Backspace: removes the character under the cursor and leaves pos alone. One past
// the text there is nothing to remove, hence the beep.
KeyOutcome DeleteAtPos(EditField& field) {
    if (field.text.empty() || field.pos > Length(field) || field.pos < 1) return KeyOutcome::Beep;
    field.text.erase(static_cast<std::size_t>(field.pos - 1), 1);
    return KeyOutcome::Redraw;
}

KeyOutcome HandleExtended(EditField& field) {
    const int length = Length(field);
    switch (KeyCode(field.key.character)) {
    case KeyHome:
        if (field.pos <= 1) return KeyOutcome::Beep;
        field.pos = 1;
        return KeyOutcome::Redraw;
    case KeyEnd:
        // For "ABC" the end is pos 4, the place where the next character is appended.
        if (field.pos > length) return KeyOutcome::Beep;
        field.pos = length + 1;
        return KeyOutcome::Redraw;
    case KeyRight:
        // The cursor may step to one past the text, but not beyond the field's last cell.
        if (length < field.pos || field.pos == field.maxLen) return KeyOutcome::Beep;
        ++field.pos;
        return KeyOutcome::Redraw;
    case KeyLeft:
        if (field.pos <= 1) return KeyOutcome::Beep;
        --field.pos;
        return KeyOutcome::Redraw;
    case KeyIns:
        field.overwrite = !field.overwrite;
        return KeyOutcome::Nothing;
    case KeyDel:
        return DeleteAtPos(field);
    default:
        return KeyOutcome::Beep;
    }
}

KeyOutcome HandlePlain(EditField& field, const ScriptState& script) {
    const std::uint8_t ch = field.key.character;
    // Once the script buffer has run dry, KorvanDobbrin still stores everything but a double
    // quote, while the other rules store nothing here. What is not stored falls through to the
    // ordinary rules below.
    if (script.quoteMode) {
        // Inside a quoted run every script character is text, terminators included.
        const bool store = script.variant == ScriptVariant::KorvanDobbrin
                               ? script.active || ch != DoubleQuote
                               : script.active;
        if (store) return Store(field, ch);
    }
    // Tested before allowed, because the default set contains code 8 and would store it as text.
    if (ch == Backspace) {
        if (field.pos == 1) return KeyOutcome::Beep;
        --field.pos;
        return DeleteAtPos(field);
    }
    // Comes before the switch, so a terminator that the caller put in allowed is stored, and the
    // cases below see only characters left out of it.
    if (field.allowed[ch]) return Store(field, ch);
    switch (ch) {
    case Escape:
        field.text.clear();
        field.pos = 1;
        return KeyOutcome::Redraw;
    case LineFeed:
        // The answer becomes LF without a redraw, so the screen keeps showing what was typed.
        field.text.assign(1, static_cast<char>(LineFeed));
        return KeyOutcome::Nothing;
    case CarriageReturn:
        return KeyOutcome::Nothing;
    default:
        return KeyOutcome::Beep;
    }
}

} // namespace

bool IsTerminator(const KeyRead& key) {
    return !key.extended && (key.character == LineFeed || key.character == CarriageReturn ||
                             key.character == Escape);
}

EditField MakeEditField(std::string_view text, int row, int col, std::uint8_t attr, int indRow,
                        int indCol, std::uint8_t indAttr, int maxLen, bool scripted,
                        const CharSet& allowed) {
    EditField field;
    // Clamped first, as the cut and the blanks below are sized by it: 0 becomes 1, 200 becomes 80.
    field.maxLen = std::clamp(maxLen, 1, static_cast<int>(EditMaxLen));
    field.text = std::string(text.substr(0, static_cast<std::size_t>(field.maxLen)));
    field.blank.assign(static_cast<std::size_t>(field.maxLen), ' ');
    field.row = row;
    field.col = col;
    field.attr = attr;
    field.indRow = indRow;
    field.indCol = indCol;
    field.indAttr = indAttr;
    field.scripted = scripted;
    field.allowed = allowed;
    if (field.allowed.none()) {
        field.allowed.set();
        field.allowed.reset(LineFeed);
        field.allowed.reset(CarriageReturn);
        field.allowed.reset(Escape);
    }
    return field;
}

KeyOutcome HandleKey(EditField& field, const ScriptState& script) {
    return field.key.extended ? HandleExtended(field) : HandlePlain(field, script);
}

CharSet CharsOf(std::string_view chars) {
    CharSet set;
    // The cast keeps codes above 127 from turning into huge indexes where char is signed.
    for (char c : chars)
        set.set(static_cast<std::uint8_t>(c));
    return set;
}

CharSet CharRange(std::uint8_t first, std::uint8_t last) {
    CharSet set;
    // The counter is wider than a byte, or a last of 255 would never end the loop. A first above
    // last gives an empty set.
    for (unsigned c = first; c <= last; ++c)
        set.set(c);
    return set;
}

void SettleForRedraw(EditField& field) {
    // In a full field of 8, End sets pos to 9; lowered to 8, the next overwrite replaces the
    // eighth character instead of appending a ninth.
    field.pos = std::min(field.pos, field.maxLen);
}

} // namespace toolkit
