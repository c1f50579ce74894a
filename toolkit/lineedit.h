// The line editor of every prompt: edits a proposed text in place on one screen row, with an
// "Ins"/"Ovr" indicator elsewhere on the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/lineedit_field.h"

namespace toolkit {

// Edits text at (row, col) in attr, at most maxLen (1 to 80) characters, with the mode indicator
// at (indRow, indCol) in indAttr. Keys come from the script buffer first when scripted, else
// from the keyboard (see SetKeyboardReader). Only characters in allowed are stored; an empty set
// allows every character but LF, CR and Esc. Ends on Enter, on Ctrl+Enter (text becomes the one
// character LF), on Esc (text becomes the one character 0, see EditCancelled), or by itself when
// the text reaches maxLen. Typing first replaces the proposed text; an arrow key or Enter keeps it.
void EditLine(std::string& text, int row, int col, std::uint8_t attr, int indRow, int indCol,
              std::uint8_t indAttr, int maxLen, bool scripted, const CharSet& allowed = {});

// The answer of EditLine after Esc: the user cancelled (an empty answer is an accepted empty text).
bool EditCancelled(std::string_view answer);

// What the editor beeps with at a key it cannot use: ErrorBeep unless replaced (tests count the
// beeps); an empty function restores ErrorBeep.
void SetEditorBeep(std::function<void()> beep);

} // namespace toolkit
