// The script input buffer: the command tail and whatever waits on standard input, read back as
// keys with a small escape notation (\x, ^M, #65, "quoted text").
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "toolkit/keys.h"

namespace toolkit {

// The two copies of the module: Korvan's and Dobbrin's, and the later one of Vedrel and
// Tarnwick, which reads at most two digits after "#" and treats a double quote that ends a
// quoted run from the keyboard like any other key.
enum class ScriptVariant { KorvanDobbrin, VedrelTarnwick };

// The largest buffer; less when the largest free heap block is smaller.
inline constexpr std::size_t ScriptCapacity = 4096;

// The command tail of a DOS program from a POSIX argument vector: argv[1..] joined with single
// spaces.
std::string CommandTail(int argc, const char* const* argv);

// Module start-up: the buffer takes commandTail and, when standard input is not a terminal,
// everything waiting on it, read only at the first call that reads the buffer (a key, the
// words, ScriptActive, ScriptContents), so a program that never reads it leaves standard input
// alone. More than the capacity: the alarm, "Input Buffer Overflow (> 4096 chars)" and a line
// end on handle 2 (or, when the heap made the buffer smaller, "Not enough memory for the input
// (room for N chars)"), and the program ends with exit code 1.
void InitScript(std::string_view commandTail, ScriptVariant variant);

// The filling step of InitScript without the standard input and without the stop: the buffer
// takes commandTail and then waiting. False (buffer left empty) when they exceed the capacity.
bool LoadScript(std::string_view commandTail, std::string_view waiting, ScriptVariant variant);

// The reader back to the start of the buffer; an empty buffer is released.
void ResetScript();

// The next key: from the buffer (escapes decoded) while it lasts, then from the keyboard, where
// an extended key gives 0 and then its scan code on the next call.
std::uint8_t NextScriptKey();
// ReadKeyEx over NextScriptKey: a 0 is followed by the scan code, given back as extended.
KeyRead ReadScriptKeyEx();

// Words in the buffer after start-up (separated by TAB, LF or space), at most 255.
std::uint8_t ScriptWordCount();

// Word n (from 1) of the buffer into s, escapes decoded when decode is set (s := "" without a
// buffer); later keys come from the text after that word. n = 0 takes nothing and restarts
// reading at the start of the buffer.
void TakeScriptWord(std::string& s, std::uint8_t n, bool decode);

// The script notation over a whole string: quotes open and close runs ("" inside one is a
// quote), #ddd a character code, ^X a control character, ^~X the same + 128, \x the character x.
std::string DecodeEscapes(std::string_view s);

// What the line editor needs of the reader's state.
bool ScriptActive();
bool ScriptQuoteMode();
void SetScriptQuoteMode(bool on);
ScriptVariant CurrentScriptVariant();
// The characters held (for tests and diagnostics); empty when there is no buffer.
std::string_view ScriptContents();

// Where keyboard keys come from when the buffer cannot serve them. The default reads the
// terminal; without one the program stops with "No terminal to read keys from." on handle 2
// and exit code 1. Tests and demo programs install their own; an empty function restores the
// default.
using KeyboardReader = std::function<platform::BiosKey()>;
void SetKeyboardReader(KeyboardReader reader);
// A key from the keyboard as ReadKeyEx gives it, through the installed reader.
KeyRead ReadKeyboardEx();

} // namespace toolkit
