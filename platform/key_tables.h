// The tables behind the key decoder: the BIOS key that each terminal byte and each terminal
// sequence stands for, as a PC with a US keyboard gives it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace platform::keys {

inline constexpr std::uint8_t Esc = 0x1B;
inline constexpr std::uint8_t Backspace = 0x08;
inline constexpr std::uint8_t Delete = 0x7F;
inline constexpr std::uint8_t Tab = 0x09;
inline constexpr std::uint8_t LineFeed = 0x0A;
inline constexpr std::uint8_t CarriageReturn = 0x0D;

inline constexpr unsigned NoModifier = 0, Shift = 1, Alt = 2, Ctrl = 4;

// The keys that arrive as sequences, before their modifiers are applied.
enum class KeyId : std::uint8_t {
    Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del, Begin, BackTab,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    KpEnter, KpMultiply, KpPlus, KpComma, KpMinus, KpPeriod, KpDivide, KpEqual,
    Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
    Count
};

// How a sequence starts: CSI (ESC [), SS3 (ESC O) or the Linux console's ESC [ [.
enum class Introducer : std::uint8_t { Csi, Ss3, LinuxFunction };

// One sequence form a terminal sends: its introducer, the number before the final byte (0 for
// the letter forms, which carry at most a modifier), the final byte, the key and any modifier
// the form itself implies. xterm first, then the variants of rxvt, the Linux console,
// tmux/screen and the VT220, all folded onto the same keys.
struct SequenceForm {
    Introducer introducer;
    std::uint8_t number;
    char final;
    KeyId key;
    std::uint8_t implied;
};

// The key a terminal byte below 0x80 stands for. DEL is what most terminals send for Backspace.
BiosKey PlainKey(std::uint8_t c);
// Alt+key as the BIOS gives it: character 0 and a scan code (the digit row has codes of its
// own, 0x78 to 0x83). nullopt for a key without an Alt code.
std::optional<BiosKey> AltKey(std::uint8_t c);
// Ctrl+key for a terminal that reports the modifier itself (modifyOtherKeys, CSI u); nullopt
// where the BIOS gives nothing.
std::optional<BiosKey> CtrlKey(std::uint8_t c);
// A sequence key with its modifiers; Alt wins over Ctrl, Ctrl over Shift, as in the BIOS.
BiosKey BiosKeyOf(KeyId id, unsigned modifiers);
// The form with that introducer, number (0 for the letter forms) and final byte, if any.
const SequenceForm* FindForm(Introducer introducer, int number, char final);
// The code page 437 character of a character typed as Unicode text; '?' when it has none.
std::uint8_t Cp437FromUnicode(char32_t code);

} // namespace platform::keys
