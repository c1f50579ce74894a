/*
 * Translates terminal input into BIOS character and scan code pairs by table lookup. Single
 * characters go through AsciiScans, which PlainKey reads directly and which AltKey and CtrlKey
 * reach once their special cases are out of the way. A sequence takes two steps: FindForm matches
 * it to a KeyId and an implied modifier, then BiosKeyOf picks a column of that key's row in
 * BiosRows. Both tables are built at compile time, AsciiScans first because the keypad rows of
 * BiosRows read it. Typed text beyond ASCII is mapped to code page 437 separately.
 */
#include "platform/key_tables.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"

namespace platform::keys {

namespace {

// Look-alikes a user may type for a code page 437 glyph (Greek beta and mu, the ohm sign).
struct Cp437Alias {
    char16_t code;
    std::uint8_t character;
};
// Consulted only when the ordinary conversion gives nothing from 0x80 up. Beta takes the place of
// the sharp s (0xE1), mu that of the micro sign (0xE6) and the ohm sign that of the capital omega
// (0xEA).
constexpr Cp437Alias Cp437Aliases[] = {{0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}};

// The PC (US layout) scan code of the key that types each ASCII character.
constexpr std::array<std::uint8_t, 128> BuildAsciiScans() {
    std::array<std::uint8_t, 128> scans{};
    // Both strings list the same keys in the same order and must be equally long, since one index
    // walks both. The scan codes of a row run on from firstScan without a gap.
    struct Row {
        std::string_view plain, shifted;
        std::uint8_t firstScan;
    };
    constexpr Row rows[] = {{"1234567890-=", "!@#$%^&*()_+", 0x02},
                            {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
                            {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
                            {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B}};
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.plain.size(); ++i) {
            // In the second row e has index 2, so 0x10 + 2 gives 0x12 for both e and E.
            const auto scan = static_cast<std::uint8_t>(row.firstScan + i);
            scans[static_cast<unsigned char>(row.plain[i])] = scan;
            scans[static_cast<unsigned char>(row.shifted[i])] = scan;
        }
    }
    scans[' '] = 0x39;
    // Needs the letter rows filled in already: c = 3 copies the code of the C key, 0x2E. It also
    // gives 0x08, 0x09, 0x0A and 0x0D the codes of H, I, J and M, which the assignments below
    // replace, so those must stay after this loop.
    for (unsigned c = 1; c <= 26; ++c) scans[c] = scans['a' + c - 1]; // Ctrl+letter
    scans[0x00] = 0x03; // Ctrl+@ is the 2 key
    scans[Backspace] = 0x0E;
    scans[Tab] = 0x0F;
    scans[LineFeed] = 0x1C; // Ctrl+Enter
    scans[CarriageReturn] = 0x1C;
    scans[Esc] = 0x01;
    scans[0x1C] = 0x2B; // Ctrl+backslash
    scans[0x1D] = 0x1B; // Ctrl+]
    scans[0x1E] = 0x07; // Ctrl+^ (the 6 key)
    scans[0x1F] = 0x0C; // Ctrl+_ (the - key)
    scans[Delete] = 0x0E;
    return scans;
}
// Each index from 0x00 to 0x7F has been filled, so a lookup never yields scan code 0.
constexpr std::array<std::uint8_t, 128> AsciiScans = BuildAsciiScans();

// What the BIOS gives for one key alone and with Shift, Ctrl or Alt (Alt wins over Ctrl,
// Ctrl over Shift, as in the BIOS). Shifted cursor keys give the plain codes.
struct BiosRow {
    // The rows below are filled by position, so this order must not change.
    BiosKey plain, shift, ctrl, alt;
};

// Character 0 is what marks an extended key; the arguments are its scan codes.
constexpr BiosRow Extended(std::uint8_t plain, std::uint8_t shift, std::uint8_t ctrl, std::uint8_t alt) {
    return {{0, plain}, {0, shift}, {0, ctrl}, {0, alt}};
}
// Modifiers make no difference to these keys, and the scan code is that of the main-block key that
// types the character: '*' gets 0x09, the 8 key. The character must be ASCII, as it indexes a
// table of 128 entries.
constexpr BiosRow Typed(char c) {
    const BiosKey key{static_cast<std::uint8_t>(c), AsciiScans[static_cast<unsigned char>(c)]};
    return {key, key, key, key};
}

// A KeyId without an assignment here would keep a zeroed row and come out as character 0, scan
// code 0, so a new key needs a row as well as its enum value.
constexpr std::array<BiosRow, static_cast<std::size_t>(KeyId::Count)> BuildBiosRows() {
    std::array<BiosRow, static_cast<std::size_t>(KeyId::Count)> rows{};
    auto at = [&rows](KeyId id) -> BiosRow& { return rows[static_cast<std::size_t>(id)]; };
    at(KeyId::Up) = Extended(72, 72, 141, 152);
    at(KeyId::Down) = Extended(80, 80, 145, 160);
    at(KeyId::Right) = Extended(77, 77, 116, 157);
    at(KeyId::Left) = Extended(75, 75, 115, 155);
    at(KeyId::Home) = Extended(71, 71, 119, 151);
    at(KeyId::End) = Extended(79, 79, 117, 159);
    at(KeyId::PgUp) = Extended(73, 73, 132, 153);
    at(KeyId::PgDn) = Extended(81, 81, 118, 161);
    at(KeyId::Ins) = Extended(82, 82, 146, 162);
    at(KeyId::Del) = Extended(83, 83, 147, 163);
    // Alt has no code of its own here and repeats the plain one.
    at(KeyId::Begin) = Extended(76, 76, 143, 76);
    at(KeyId::BackTab) = Extended(15, 15, 15, 15);
    // Relies on F1 to F10 being consecutive in KeyId. F5 has i = 4 and gets 63 alone, 88 with
    // Shift, 98 with Ctrl and 108 with Alt. F11 and F12 do not continue these runs, so they are
    // set by hand.
    for (std::uint8_t i = 0; i < 10; ++i)
        rows[static_cast<std::size_t>(KeyId::F1) + i] = Extended(static_cast<std::uint8_t>(59 + i),
            static_cast<std::uint8_t>(84 + i), static_cast<std::uint8_t>(94 + i), static_cast<std::uint8_t>(104 + i));
    at(KeyId::F11) = Extended(133, 135, 137, 139);
    at(KeyId::F12) = Extended(134, 136, 138, 140);
    // The Ctrl and Alt entries agree with what CtrlKey and AltKey give for CarriageReturn, so both
    // Enter keys act alike.
    at(KeyId::KpEnter) = {{CarriageReturn, 0x1C}, {CarriageReturn, 0x1C}, {LineFeed, 0x1C}, {0, 0x1C}};
    at(KeyId::KpMultiply) = Typed('*');
    at(KeyId::KpPlus) = Typed('+');
    at(KeyId::KpComma) = Typed(',');
    at(KeyId::KpMinus) = Typed('-');
    at(KeyId::KpPeriod) = Typed('.');
    at(KeyId::KpDivide) = Typed('/');
    at(KeyId::KpEqual) = Typed('=');
    // Relies on Kp0 to Kp9 being consecutive in KeyId.
    for (std::uint8_t i = 0; i < 10; ++i)
        rows[static_cast<std::size_t>(KeyId::Kp0) + i] = Typed(static_cast<char>('0' + i));
    return rows;
}
constexpr auto BiosRows = BuildBiosRows();

// Each combination of introducer, number and final byte occurs once, so the order of rows does not
// affect the match. The introducer matters: a final 'a' is Shift+Up after CSI but Ctrl+Up after
// SS3.
constexpr SequenceForm SequenceForms[] = {
    // xterm cursor keys, normal (CSI) and application (SS3) forms; CSI 1;5A carries modifiers.
    {Introducer::Csi, 0, 'A', KeyId::Up, NoModifier},
    {Introducer::Csi, 0, 'B', KeyId::Down, NoModifier},
    {Introducer::Csi, 0, 'C', KeyId::Right, NoModifier},
    {Introducer::Csi, 0, 'D', KeyId::Left, NoModifier},
    {Introducer::Csi, 0, 'H', KeyId::Home, NoModifier},
    {Introducer::Csi, 0, 'F', KeyId::End, NoModifier},
    {Introducer::Csi, 0, 'E', KeyId::Begin, NoModifier},
    {Introducer::Csi, 0, 'G', KeyId::Begin, NoModifier}, // Linux console keypad 5
    {Introducer::Csi, 0, 'Z', KeyId::BackTab, NoModifier},
    {Introducer::Ss3, 0, 'A', KeyId::Up, NoModifier},
    {Introducer::Ss3, 0, 'B', KeyId::Down, NoModifier},
    {Introducer::Ss3, 0, 'C', KeyId::Right, NoModifier},
    {Introducer::Ss3, 0, 'D', KeyId::Left, NoModifier},
    {Introducer::Ss3, 0, 'H', KeyId::Home, NoModifier},
    {Introducer::Ss3, 0, 'F', KeyId::End, NoModifier},
    {Introducer::Ss3, 0, 'E', KeyId::Begin, NoModifier},
    // xterm F1-F4: SS3 alone, CSI 1;<m> with modifiers.
    {Introducer::Ss3, 0, 'P', KeyId::F1, NoModifier},
    {Introducer::Ss3, 0, 'Q', KeyId::F2, NoModifier},
    {Introducer::Ss3, 0, 'R', KeyId::F3, NoModifier},
    {Introducer::Ss3, 0, 'S', KeyId::F4, NoModifier},
    {Introducer::Csi, 0, 'P', KeyId::F1, NoModifier},
    {Introducer::Csi, 0, 'Q', KeyId::F2, NoModifier},
    {Introducer::Csi, 0, 'R', KeyId::F3, NoModifier},
    {Introducer::Csi, 0, 'S', KeyId::F4, NoModifier},
    // VT220 editing keys; 1/4 (Find/Select) and rxvt's 7/8 are Home and End.
    {Introducer::Csi, 1, '~', KeyId::Home, NoModifier},
    {Introducer::Csi, 2, '~', KeyId::Ins, NoModifier},
    {Introducer::Csi, 3, '~', KeyId::Del, NoModifier},
    {Introducer::Csi, 4, '~', KeyId::End, NoModifier},
    {Introducer::Csi, 5, '~', KeyId::PgUp, NoModifier},
    {Introducer::Csi, 6, '~', KeyId::PgDn, NoModifier},
    {Introducer::Csi, 7, '~', KeyId::Home, NoModifier},
    {Introducer::Csi, 8, '~', KeyId::End, NoModifier},
    // Function keys: 11-14 are rxvt's F1-F4, the rest are common to xterm, rxvt and Linux.
    {Introducer::Csi, 11, '~', KeyId::F1, NoModifier},
    {Introducer::Csi, 12, '~', KeyId::F2, NoModifier},
    {Introducer::Csi, 13, '~', KeyId::F3, NoModifier},
    {Introducer::Csi, 14, '~', KeyId::F4, NoModifier},
    {Introducer::Csi, 15, '~', KeyId::F5, NoModifier},
    {Introducer::Csi, 17, '~', KeyId::F6, NoModifier},
    {Introducer::Csi, 18, '~', KeyId::F7, NoModifier},
    {Introducer::Csi, 19, '~', KeyId::F8, NoModifier},
    {Introducer::Csi, 20, '~', KeyId::F9, NoModifier},
    {Introducer::Csi, 21, '~', KeyId::F10, NoModifier},
    {Introducer::Csi, 23, '~', KeyId::F11, NoModifier},
    {Introducer::Csi, 24, '~', KeyId::F12, NoModifier},
    // rxvt and the Linux console send Shift+F3..F10 as the keys after F12.
    {Introducer::Csi, 25, '~', KeyId::F3, Shift},
    {Introducer::Csi, 26, '~', KeyId::F4, Shift},
    {Introducer::Csi, 28, '~', KeyId::F5, Shift},
    {Introducer::Csi, 29, '~', KeyId::F6, Shift},
    {Introducer::Csi, 31, '~', KeyId::F7, Shift},
    {Introducer::Csi, 32, '~', KeyId::F8, Shift},
    {Introducer::Csi, 33, '~', KeyId::F9, Shift},
    {Introducer::Csi, 34, '~', KeyId::F10, Shift},
    // rxvt: lower-case finals are Shift+cursor (CSI) and Ctrl+cursor (SS3).
    {Introducer::Csi, 0, 'a', KeyId::Up, Shift},
    {Introducer::Csi, 0, 'b', KeyId::Down, Shift},
    {Introducer::Csi, 0, 'c', KeyId::Right, Shift},
    {Introducer::Csi, 0, 'd', KeyId::Left, Shift},
    {Introducer::Ss3, 0, 'a', KeyId::Up, Ctrl},
    {Introducer::Ss3, 0, 'b', KeyId::Down, Ctrl},
    {Introducer::Ss3, 0, 'c', KeyId::Right, Ctrl},
    {Introducer::Ss3, 0, 'd', KeyId::Left, Ctrl},
    // The Linux console's F1-F5: ESC [ [ A..E.
    {Introducer::LinuxFunction, 0, 'A', KeyId::F1, NoModifier},
    {Introducer::LinuxFunction, 0, 'B', KeyId::F2, NoModifier},
    {Introducer::LinuxFunction, 0, 'C', KeyId::F3, NoModifier},
    {Introducer::LinuxFunction, 0, 'D', KeyId::F4, NoModifier},
    {Introducer::LinuxFunction, 0, 'E', KeyId::F5, NoModifier},
    // The keypad in application mode (tmux and screen may pass these on).
    {Introducer::Ss3, 0, 'M', KeyId::KpEnter, NoModifier},
    {Introducer::Ss3, 0, 'j', KeyId::KpMultiply, NoModifier},
    {Introducer::Ss3, 0, 'k', KeyId::KpPlus, NoModifier},
    {Introducer::Ss3, 0, 'l', KeyId::KpComma, NoModifier},
    {Introducer::Ss3, 0, 'm', KeyId::KpMinus, NoModifier},
    {Introducer::Ss3, 0, 'n', KeyId::KpPeriod, NoModifier},
    {Introducer::Ss3, 0, 'o', KeyId::KpDivide, NoModifier},
    {Introducer::Ss3, 0, 'X', KeyId::KpEqual, NoModifier},
    {Introducer::Ss3, 0, 'p', KeyId::Kp0, NoModifier},
    {Introducer::Ss3, 0, 'q', KeyId::Kp1, NoModifier},
    {Introducer::Ss3, 0, 'r', KeyId::Kp2, NoModifier},
    {Introducer::Ss3, 0, 's', KeyId::Kp3, NoModifier},
    {Introducer::Ss3, 0, 't', KeyId::Kp4, NoModifier},
    {Introducer::Ss3, 0, 'u', KeyId::Kp5, NoModifier},
    {Introducer::Ss3, 0, 'v', KeyId::Kp6, NoModifier},
    {Introducer::Ss3, 0, 'w', KeyId::Kp7, NoModifier},
    {Introducer::Ss3, 0, 'x', KeyId::Kp8, NoModifier},
    {Introducer::Ss3, 0, 'y', KeyId::Kp9, NoModifier},
};

} // namespace

// ASCII passes through unchanged, control codes included. A smiley, U+263A, stands at 0x01 in the
// code page, fails the test for 0x80, has no alias and so ends as '?'.
std::uint8_t Cp437FromUnicode(char32_t code) {
    if (code < 0x80) return static_cast<std::uint8_t>(code);
    // The PC's pictures for control codes (a smiley is 0x01) are not taken: typed, they would
    // act as Ctrl keys.
    if (const auto character = UnicodeToCp437(code); character && *character >= 0x80) return *character;
    for (const Cp437Alias& alias : Cp437Aliases)
        if (alias.code == code) return alias.character;
    return '?';
}

BiosKey PlainKey(std::uint8_t c) {
    // DEL turns into character 0x08 here, which leaves character 0x7F to mean Ctrl+Backspace in
    // CtrlKey.
    if (c == Delete) return {Backspace, AsciiScans[Delete]};
    // Byte 0x03 gives character 0x03 with scan code 0x2E, the C key. The mask keeps the index
    // inside the table whatever byte is passed.
    return {c, AsciiScans[c & 0x7F]};
}

// The switch must come first: its keys lie outside the printable range that the check after it
// lets through.
std::optional<BiosKey> AltKey(std::uint8_t c) {
    switch (c) {
    case CarriageReturn: return BiosKey{0, 0x1C};
    case Backspace:
    case Delete: return BiosKey{0, 0x0E};
    case Tab: return BiosKey{0, 0xA5};
    case Esc: return BiosKey{0, 0x01};
    case ' ': return PlainKey(' '); // Alt+Space is a plain space
    default: break;
    }
    // Besides dropping the remaining control codes, this keeps bytes from 0x80 up away from the
    // 128-entry table.
    if (c <= ' ' || c >= Delete) return std::nullopt;
    const std::uint8_t scan = AsciiScans[c];
    // Moves the digit row to its Alt codes: '1' goes from 0x02 to 0x78 and '=' from 0x0D to 0x83.
    // Shifted characters share the scan code, so Alt+! equals Alt+1.
    if (scan >= 0x02 && scan <= 0x0D) return BiosKey{0, static_cast<std::uint8_t>(scan + 0x76)};
    return BiosKey{0, scan};
}

std::optional<BiosKey> CtrlKey(std::uint8_t c) {
    // Both cases fold to the same control code: 'c' (0x63) and 'C' (0x43) each give 0x03. H, I, J
    // and M come out as Backspace, Tab, line feed and Enter, scan codes included, just as their
    // control bytes do.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return PlainKey(c & 0x1F);
    switch (c) {
    case CarriageReturn: return BiosKey{LineFeed, 0x1C};
    case Tab: return BiosKey{0, 0x94};
    case Backspace:
    // Built by hand because PlainKey(Delete) would turn it back into a plain Backspace.
    case Delete: return BiosKey{Delete, 0x0E};
    case Esc: return PlainKey(Esc);
    case ' ': return PlainKey(' ');
    case '@':
    case '2': return PlainKey(0x00);
    // Ctrl+[ is the same key as Esc, scan code 0x01.
    case '[': return PlainKey(0x1B);
    case '\\': return PlainKey(0x1C);
    case ']': return PlainKey(0x1D);
    case '^':
    case '6': return PlainKey(0x1E);
    case '_':
    case '-': return PlainKey(0x1F);
    default: return std::nullopt; // the BIOS gives nothing for the other Ctrl combinations
    }
}

// The modifiers are a bit mask, and the order of the tests sets the precedence: Shift and Ctrl
// with Up give the Ctrl code, 141. The id must be a real key, as Count would index past the last
// row.
BiosKey BiosKeyOf(KeyId id, unsigned modifiers) {
    const BiosRow& row = BiosRows[static_cast<std::size_t>(id)];
    if (modifiers & Alt) return row.alt;
    if (modifiers & Ctrl) return row.ctrl;
    if (modifiers & Shift) return row.shift;
    return row.plain;
}

// The result points into the constant table, so it stays valid and is not the caller's to free.
// The implied modifier is only reported: CSI 25 ~ yields F3 with Shift, and BiosKeyOf gives 86 for
// it only if that Shift is passed on.
const SequenceForm* FindForm(Introducer introducer, int number, char final) {
    for (const SequenceForm& form : SequenceForms)
        if (form.introducer == introducer && form.number == number && form.final == final) return &form;
    return nullptr;
}

} // namespace platform::keys
