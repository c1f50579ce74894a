/*
 * Builds the byte strings the tests type by editing short escape sequences. F makes the plain
 * function key and passes it to WithMods, which adds the modifier parameter. No state is kept
 * between calls.
 */
#include "tests/terminal/keys.h"

namespace terminal_test::Key {
namespace {

constexpr std::string_view CSI = "\x1b[";
constexpr std::string_view SS3 = "\x1bO";

std::string ModifierParameter(Mod modifiers) {
    // Shift with Ctrl is 1 + 4, so the parameter is 6.
    return std::to_string(1 + static_cast<unsigned>(modifiers));
}

} // namespace

std::string F(int n, Mod modifiers) {
    // F5..F12 skip 16 and 22: the DEC VT220 keyboard numbering xterm keeps.
    static constexpr int decNumbers[] = {15, 17, 18, 19, 20, 21, 23, 24};
    std::string key;
    if (n >= 1 && n <= 4) {
        key = std::string(SS3) + static_cast<char>('P' + n - 1);
    } else if (n >= 5 && n <= 12) {
        key = std::string(CSI) + std::to_string(decNumbers[n - 5]) + "~";
    }
    // An n out of range leaves key empty, and WithMods returns it so because it is under 3 bytes.
    return WithMods(key, modifiers);
}

std::string WithMods(std::string_view key, Mod modifiers) {
    if (modifiers == Mod::None || key.size() < 3) return std::string(key);
    const std::string parameter = ModifierParameter(modifiers);
    const char final = key.back();
    if (key.starts_with(SS3) && key.size() == 3) {
        return std::string(CSI) + "1;" + parameter + final;
    }
    if (!key.starts_with(CSI)) return std::string(key);
    const std::string_view middle = key.substr(CSI.size(), key.size() - CSI.size() - 1);
    if (middle.empty()) return std::string(CSI) + "1;" + parameter + final;
    // Keys that already hold several parameters, such as CtrlEnter, fall through unchanged.
    if (middle.find(';') == std::string_view::npos) {
        return std::string(CSI) + std::string(middle) + ";" + parameter + final;
    }
    return std::string(key);
}

std::string Ctrl(char key) {
    if (key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(key - 'a' + 1));
    // '@' gives a NUL byte, which the count-and-character constructor keeps as a string of length
    // 1.
    if (key >= '@' && key <= '_') return std::string(1, static_cast<char>(key - '@'));
    if (key == '?') return std::string(1, '\x7f');
    return std::string(1, key);
}

std::string Alt(std::string_view key) {
    return std::string(Esc) + std::string(key);
}

std::string Application(std::string_view key) {
    // The length test leaves four-byte keys such as Delete in CSI form.
    if (key.size() == 3 && key.starts_with(CSI)) return std::string(SS3) + key.back();
    return std::string(key);
}

} // namespace terminal_test::Key
