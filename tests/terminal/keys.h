// Keys as an xterm sends them, for typing into a program under test (TestTerminal::Type).
#pragma once

#include <string>
#include <string_view>

namespace terminal_test {

// Modifier keys. xterm sends them as the parameter 1 + the sum of these bits (";5" is Ctrl).
enum class Mod : unsigned { None = 0, Shift = 1, Alt = 2, Ctrl = 4 };
constexpr Mod operator|(Mod a, Mod b) {
    return static_cast<Mod>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

namespace Key {

// A lone ESC is the Esc key only once the program's escape time-out has passed: type it with
// TestTerminal::Press (which waits for the screen to settle) before the next key.
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Tab = "\t";
inline constexpr std::string_view ShiftTab = "\x1b[Z"; // CBT
inline constexpr std::string_view Backspace = "\x7f";
// Ctrl+Enter as xterm's modifyOtherKeys form; a plain terminal sends LF instead (Key::Ctrl('j')).
inline constexpr std::string_view CtrlEnter = "\x1b[27;5;13~";

// Cursor keys in normal cursor mode (CSI); see Application for the SS3 forms.
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view Left = "\x1b[D";
inline constexpr std::string_view Home = "\x1b[H";
inline constexpr std::string_view End = "\x1b[F";
// The editing keypad, as DEC function keys (CSI n ~).
inline constexpr std::string_view Insert = "\x1b[2~";
inline constexpr std::string_view Delete = "\x1b[3~";
inline constexpr std::string_view PageUp = "\x1b[5~";
inline constexpr std::string_view PageDown = "\x1b[6~";

// F1-F4 are SS3 P..S, F5-F12 CSI 15~ .. CSI 24~; with modifiers, CSI 1;m P and CSI 15;m ~.
// n outside 1..12 gives an empty string.
std::string F(int n, Mod modifiers = Mod::None);
// The key with xterm's modifier parameter: CSI A -> CSI 1;m A, CSI 2~ -> CSI 2;m ~,
// SS3 P -> CSI 1;m P. Keys of other forms come back unchanged; Mod::None changes nothing.
std::string WithMods(std::string_view key, Mod modifiers);
// Ctrl with a letter (either case) or one of @ [ \ ] ^ _ ?: the control byte (Ctrl+C is 0x03,
// Ctrl+? is DEL). Other characters come back unchanged.
std::string Ctrl(char key);
// Alt as a terminal with metaSendsEscape sends it: ESC before the key.
std::string Alt(std::string_view key);
// The SS3 form a terminal sends in application cursor mode (DECCKM): CSI A -> SS3 A.
std::string Application(std::string_view key);

} // namespace Key
} // namespace terminal_test
