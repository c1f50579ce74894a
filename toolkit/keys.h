// Keys with their extended codes, the compact key code, and the plain echoing line input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace toolkit {

// One key as the programs see it: an extended key gives its scan code as character.
struct KeyRead {
    std::uint8_t character = 0;
    bool extended = false;
    bool operator==(const KeyRead&) const = default;
};

// The key codes of KeyCode that callers name.
enum : std::uint8_t {
    KeyUp = 0,
    KeyPgUp = 1,
    KeyCtrlPgUp = 2,
    KeyHome = 3,
    KeyCtrlHome = 4,
    KeyDown = 5,
    KeyPgDn = 6,
    KeyCtrlPgDn = 7,
    KeyEnd = 8,
    KeyCtrlEnd = 9,
    KeyRight = 10,
    KeyCtrlRight = 11,
    KeyLeft = 12,
    KeyCtrlLeft = 13,
    KeyIns = 14,
    KeyDel = 15,
    KeyOther = 16,
    KeyF1 = 17,      // F1..F12 are 17..28
    KeyCtrlF1 = 29,  // Ctrl+F1..F12 are 29..40
    KeyShiftF1 = 41, // Shift+F1..F12 are 41..52
    KeyAltF1 = 53,   // Alt+F1..F12 are 53..64
};

// PC scan codes the toolkit itself reacts to.
inline constexpr std::uint8_t ScanLeft = 75;

// Turns a BIOS key into a KeyRead: character 0 means extended, and the scan code comes back.
KeyRead KeyReadOf(platform::BiosKey key);

// Waits for a key from the keyboard. nullopt when there is no terminal to read keys from (a
// redirected or detached run): the caller decides what that means, nothing here waits or beeps.
std::optional<KeyRead> ReadKeyEx();

// Reads every key waiting (none waits for one); true when the last of them is Esc or Ctrl-C,
// the keys that stop a long job. False at once when no key is waiting.
bool TakeStopKeys();

// The key code of an extended key's scan code; KeyOther (16) for a key without a code.
std::uint8_t KeyCode(std::uint8_t scan);

// What ReadLineEcho reads from and writes to, so the loop can run over scripted keys.
struct LineInputPorts {
    std::function<std::optional<KeyRead>()> readKey;
    std::function<void(std::string_view)> echo;
    std::function<void()> beep;
};

// Plain echoing line input of up to maxLen characters (at most 255) into s, which starts empty:
// Backspace and extended Left delete the last character, other extended keys beep, Esc makes s
// the one character Esc, CR ends. True when the input ended that way or s reached maxLen; false
// when keys ran out first (no terminal), with s holding what was typed so far.
bool ReadLineEcho(std::string& s, std::size_t maxLen);
bool ReadLineEcho(std::string& s, std::size_t maxLen, const LineInputPorts& ports);

// Where typed characters are echoed: the console (handle 1).
void EchoToConsole(std::string_view text);

} // namespace toolkit
