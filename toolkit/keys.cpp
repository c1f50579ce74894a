/*
 * Turns BIOS keys into KeyRead values and compact key codes, and builds an echoing line input on
 * top. ReadKeyEx fetches a key and KeyReadOf classifies it; KeyCode looks a scan code up in a
 * table built at compile time. The line input reaches keys, echo and beep through LineInputPorts
 * alone, and the two-argument form supplies the real console.
 */
#include "toolkit/keys.h"

#include <array>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "toolkit/sounds.h"

namespace toolkit {

namespace {

constexpr std::uint8_t Backspace = 8;
constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t Escape = 27;
constexpr std::size_t ShortStringMax = 255;

// Scan code -> key code; every scan code not listed keeps KeyOther.
constexpr std::array<std::uint8_t, 256> BuildKeyCodes() {
    std::array<std::uint8_t, 256> codes{};
    // The fill comes first because 0 is the code of KeyUp: an unlisted scan code left at 0 would
    // pass for the Up key.
    for (auto& code : codes)
        code = KeyOther;
    // The position in this list is the key code, so the order must match the enum: 75 stands at
    // index 12, which is KeyLeft.
    constexpr std::uint8_t cursorScans[] = {72, 73,  132, 71,  119, 80,  81, 118,
                                            79, 117, 77,  116, 75,  115, 82, 83};
    for (std::uint8_t i = 0; i < 16; ++i)
        codes[cursorScans[i]] = i;
    // The function keys in blocks of twelve: F1..F10 have consecutive scans, F11/F12 another pair.
    struct Block {
        std::uint8_t firstCode, f1Scan, f11Scan;
    };
    constexpr Block blocks[] = {
        {KeyF1, 59, 133}, {KeyCtrlF1, 94, 137}, {KeyShiftF1, 84, 135}, {KeyAltF1, 104, 139}};
    // In the Ctrl block, scans 94 to 103 become codes 29 to 38, and scans 137 and 138 become 39
    // and 40.
    for (const Block& block : blocks) {
        for (std::uint8_t k = 0; k < 10; ++k)
            codes[block.f1Scan + k] = static_cast<std::uint8_t>(block.firstCode + k);
        codes[block.f11Scan] = static_cast<std::uint8_t>(block.firstCode + 10);
        codes[block.f11Scan + 1] = static_cast<std::uint8_t>(block.firstCode + 11);
    }
    return codes;
}

constexpr std::array<std::uint8_t, 256> KeyCodes = BuildKeyCodes();

void DeleteLast(std::string& s, const LineInputPorts& ports) {
    if (s.empty()) {
        ports.beep();
        return;
    }
    s.pop_back();
    // Steps back, overwrites the character with a space and steps back again, since a backspace
    // alone just moves the cursor.
    ports.echo("\b \b");
}

} // namespace

KeyRead KeyReadOf(platform::BiosKey key) {
    if (key.character == 0) return {key.scan, true};
    return {key.character, false};
}

bool TakeStopKeys() {
    constexpr std::uint8_t CtrlC = 0x03, Esc = 0x1B;
    std::uint8_t last = 0;
    // Empties the queue and keeps just the newest key, so Esc followed by a waiting letter does
    // not count as a stop.
    while (platform::KeyPressed()) {
        const std::optional<platform::BiosKey> key = platform::ReadKey();
        if (!key) break;
        last = key->character; // 0 for an extended key, which never stops
    }
    return last == CtrlC || last == Esc;
}

std::optional<KeyRead> ReadKeyEx() {
    const std::optional<platform::BiosKey> key = platform::ReadKey();
    if (!key) return std::nullopt;
    return KeyReadOf(*key);
}

std::uint8_t KeyCode(std::uint8_t scan) {
    // The table has 256 entries, so no value of scan can index past its end.
    return KeyCodes[scan];
}

void EchoToConsole(std::string_view text) {
    // The console is best effort: a failed echo must not end the input.
    (void)platform::WriteStdOut(text);
}

bool ReadLineEcho(std::string& s, std::size_t maxLen) {
    // Static, so the three function objects are built once, at the first call.
    static const LineInputPorts console{[] { return ReadKeyEx(); }, EchoToConsole, ErrorBeep};
    return ReadLineEcho(s, maxLen, console);
}

bool ReadLineEcho(std::string& s, std::size_t maxLen, const LineInputPorts& ports) {
    s.clear();
    if (maxLen > ShortStringMax) maxLen = ShortStringMax;
    // Checked after each key, so that (as in a repeat-until loop) at least one key is read.
    do {
        const std::optional<KeyRead> key = ports.readKey();
        if (!key) return false;
        if (key->extended) {
            if (key->character == ScanLeft)
                DeleteLast(s, ports);
            else
                ports.beep();
            // In a do-while loop this jumps to the size test at the bottom, not straight to the
            // next read.
            continue;
        }
        switch (key->character) {
        case Backspace:
            DeleteLast(s, ports);
            break;
        case Escape:
            // Replaces what was typed, so the caller tells Esc from CR by the content of s, as
            // both return true.
            s.assign(1, static_cast<char>(Escape));
            return true;
        case CarriageReturn:
            return true;
        default:
            // Control codes without a case above, such as Tab, are stored and echoed like letters.
            // With maxLen 3 the third character ends the input without waiting for CR.
            s.push_back(static_cast<char>(key->character));
            ports.echo(std::string_view(&s.back(), 1));
        }
    } while (s.size() < maxLen);
    return true;
}

} // namespace toolkit
