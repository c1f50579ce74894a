// The edit field of one EditLine call and its key rules, without any screen or keyboard: the
// editor loop (lineedit.cpp) reads the keys and carries out the redraws and beeps asked for.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/keys.h"
#include "toolkit/script_input.h"

namespace toolkit {

using CharSet = std::bitset<256>;

// Allowed sets: the characters of chars; the codes first to last.
CharSet CharsOf(std::string_view chars);
CharSet CharRange(std::uint8_t first, std::uint8_t last);

inline constexpr std::size_t EditMaxLen = 80;

struct EditField {
    std::string text;  // at most maxLen characters
    std::string blank; // maxLen spaces, written first to erase the field
    int pos = 1;       // cursor position in text, 1 to maxLen
    bool overwrite = false;
    bool full = false; // text reached maxLen: the input ends
    int row = 1, col = 1;
    std::uint8_t attr = 7;
    int indRow = 1, indCol = 1;
    std::uint8_t indAttr = 7;
    int maxLen = 1; // 1 to 80
    bool scripted = false;
    CharSet allowed; // characters stored as typed
    KeyRead key;     // the last key read
};

// What the script reader's state means for one key, and which copy of the rules applies.
struct ScriptState {
    bool quoteMode = false;
    bool active = false;
    ScriptVariant variant = ScriptVariant::KorvanDobbrin;
};

// What the editor must do after a key.
enum class KeyOutcome { Nothing, Redraw, Beep };

// LF, CR and Esc end the input (only as plain keys: an extended key carries a scan code).
bool IsTerminator(const KeyRead& key);

// The field for editing text: cut to maxLen (itself held to 1..80), pos 1, insert mode. An empty
// allowed set becomes every character but the terminators.
EditField MakeEditField(std::string_view text, int row, int col, std::uint8_t attr, int indRow,
                        int indCol, std::uint8_t indAttr, int maxLen, bool scripted,
                        const CharSet& allowed);

// Handles field.key by the rules for extended and plain keys.
KeyOutcome HandleKey(EditField& field, const ScriptState& script);

// The part of a redraw that changes the field: pos is lowered to maxLen when above it.
void SettleForRedraw(EditField& field);

} // namespace toolkit
