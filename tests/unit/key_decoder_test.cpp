#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
void PrintTo(const BiosKey& key, std::ostream* os) {
    *os << "{" << int(key.character) << "," << int(key.scan) << "}";
}
} // namespace platform

using platform::BiosKey;
using platform::CursorPosition;
using platform::KeyDecoder;
using namespace std::chrono_literals;

namespace {

constexpr BiosKey Ext(std::uint8_t scan) { return {0, scan}; }
constexpr BiosKey Key(std::uint8_t character, std::uint8_t scan) { return {character, scan}; }
constexpr BiosKey EscKey{0x1B, 0x01};

std::vector<BiosKey> Drain(KeyDecoder& decoder) {
    std::vector<BiosKey> keys;
    while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
    return keys;
}

// The whole input in one burst, then silence.
std::vector<BiosKey> DecodeBurst(const std::string& bytes) {
    KeyDecoder decoder;
    for (const char c : bytes) decoder.Add(static_cast<std::uint8_t>(c));
    decoder.Timeout(KeyDecoder::EscTimeout);
    EXPECT_FALSE(decoder.Pending());
    return Drain(decoder);
}

// One byte at a time with short gaps, as over a slow link: the keys must be the same.
std::vector<BiosKey> DecodeTrickle(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<BiosKey> keys;
    for (const char c : bytes) {
        decoder.Add(static_cast<std::uint8_t>(c));
        decoder.Timeout(KeyDecoder::EscTimeout - 1ms);
        for (const BiosKey& key : Drain(decoder)) keys.push_back(key);
    }
    decoder.Timeout(KeyDecoder::EscTimeout);
    for (const BiosKey& key : Drain(decoder)) keys.push_back(key);
    return keys;
}

std::string Printable(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1B) out += "ESC ";
        else if (b < 0x20 || b >= 0x7F) out += "\\x" + std::to_string(b) + " ";
        else out += c;
    }
    return out;
}

struct Case {
    std::string input;
    std::vector<BiosKey> keys;
};

void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeBurst(c.input), c.keys) << "burst: " << Printable(c.input);
        EXPECT_EQ(DecodeTrickle(c.input), c.keys) << "byte by byte: " << Printable(c.input);
    }
}

} // namespace

TEST(KeyDecoder, OrdinaryAndControlKeys) {
    ExpectCases({
        {"a", {Key('a', 0x1E)}},
        {"X", {Key('X', 0x2D)}},
        {"1!", {Key('1', 0x02), Key('!', 0x02)}},
        {" ", {Key(' ', 0x39)}},
        {"\r", {Key(0x0D, 0x1C)}},           // Enter
        {"\n", {Key(0x0A, 0x1C)}},           // Ctrl+Enter (Ctrl+J)
        {"\x7f", {Key(0x08, 0x0E)}},         // Backspace as most terminals send it
        {"\b", {Key(0x08, 0x0E)}},           // Backspace as the rest do
        {"\t", {Key(0x09, 0x0F)}},
        {"\x03", {Key(0x03, 0x2E)}},         // Ctrl-C is a key, not a signal
        {"\x1a", {Key(0x1A, 0x2C)}},         // Ctrl-Z likewise
        {std::string(1, '\0'), {Ext(0x03)}}, // Ctrl+@
    });
}

TEST(KeyDecoder, EscapeKeyAndAltKeys) {
    ExpectCases({
        {"\x1b", {EscKey}},
        {"\x1b\x1b", {EscKey, EscKey}},
        {"\x1b\x1bx", {EscKey, Ext(45)}},
        {"\x1bx", {Ext(45)}},  // Alt+X
        {"\x1bX", {Ext(45)}},
        {"\x1b" "a", {Ext(0x1E)}},
        {"\x1b" "1", {Ext(0x78)}}, // the digit row has Alt codes of its own
        {"\x1b" "0", {Ext(0x81)}},
        {"\x1b-", {Ext(0x82)}},
        {"\x1b=", {Ext(0x83)}},
        {"\x1b\r", {Ext(0x1C)}},   // Alt+Enter
        {"\x1b\x7f", {Ext(0x0E)}}, // Alt+Backspace
        {"\x1b[", {Ext(0x1A)}},    // Alt+[ once nothing follows
        {"\x1bO", {Ext(0x18)}},    // Alt+Shift+O likewise
        {"\x1b\x01", {EscKey, Key(0x01, 0x1E)}}, // no Alt code: Esc, then the key
        {"\x1b\xc3\xa9", {EscKey, Key(0x82, 0)}},
    });
}

TEST(KeyDecoder, XtermCursorAndEditingKeys) {
    ExpectCases({
        {"\x1b[A", {Ext(72)}}, {"\x1b[B", {Ext(80)}}, {"\x1b[C", {Ext(77)}}, {"\x1b[D", {Ext(75)}},
        {"\x1bOA", {Ext(72)}}, {"\x1bOD", {Ext(75)}},
        {"\x1b[H", {Ext(71)}}, {"\x1b[F", {Ext(79)}}, {"\x1bOH", {Ext(71)}}, {"\x1bOF", {Ext(79)}},
        {"\x1b[2~", {Ext(82)}}, {"\x1b[3~", {Ext(83)}}, {"\x1b[5~", {Ext(73)}}, {"\x1b[6~", {Ext(81)}},
        {"\x1b[1~", {Ext(71)}}, {"\x1b[4~", {Ext(79)}}, {"\x1b[7~", {Ext(71)}}, {"\x1b[8~", {Ext(79)}},
        {"\x1b[1;5C", {Ext(116)}}, {"\x1b[1;5D", {Ext(115)}},
        {"\x1b[1;5A", {Ext(141)}}, {"\x1b[1;5B", {Ext(145)}},
        {"\x1b[1;5H", {Ext(119)}}, {"\x1b[1;5F", {Ext(117)}},
        {"\x1b[5;5~", {Ext(132)}}, {"\x1b[6;5~", {Ext(118)}},
        {"\x1b[1;2A", {Ext(72)}}, // Shift+Up is Up on the PC
        {"\x1b[1;3A", {Ext(152)}}, {"\x1b[3;3~", {Ext(163)}},
        {"\x1b[Z", {Ext(15)}}, // Shift+Tab
    });
}

TEST(KeyDecoder, XtermFunctionKeysWithModifiers) {
    ExpectCases({
        {"\x1bOP", {Ext(59)}}, {"\x1bOQ", {Ext(60)}}, {"\x1bOR", {Ext(61)}}, {"\x1bOS", {Ext(62)}},
        {"\x1b[15~", {Ext(63)}}, {"\x1b[17~", {Ext(64)}}, {"\x1b[18~", {Ext(65)}},
        {"\x1b[19~", {Ext(66)}}, {"\x1b[20~", {Ext(67)}}, {"\x1b[21~", {Ext(68)}},
        {"\x1b[23~", {Ext(133)}}, {"\x1b[24~", {Ext(134)}},
        {"\x1b[1;2P", {Ext(84)}}, {"\x1b[1;2S", {Ext(87)}}, {"\x1b[15;2~", {Ext(88)}},
        {"\x1b[21;2~", {Ext(93)}}, {"\x1b[23;2~", {Ext(135)}}, {"\x1b[24;2~", {Ext(136)}},
        {"\x1b[1;5P", {Ext(94)}}, {"\x1b[21;5~", {Ext(103)}}, {"\x1b[23;5~", {Ext(137)}},
        {"\x1b[24;5~", {Ext(138)}},
        {"\x1b[1;3P", {Ext(104)}}, {"\x1b[21;3~", {Ext(113)}}, {"\x1b[23;3~", {Ext(139)}},
        {"\x1b[24;3~", {Ext(140)}},
        {"\x1b[1;9P", {Ext(104)}}, // Meta counts as Alt
        {"\x1bO2P", {Ext(84)}},    // older xterm: modifier inside SS3
    });
}

TEST(KeyDecoder, RxvtLinuxConsoleAndTmuxVariants) {
    ExpectCases({
        {"\x1b[11~", {Ext(59)}}, {"\x1b[14~", {Ext(62)}},
        {"\x1b[25~", {Ext(86)}}, {"\x1b[34~", {Ext(93)}}, // rxvt Shift+F3, Shift+F10
        {"\x1b[11^", {Ext(94)}}, {"\x1b[24^", {Ext(138)}}, // rxvt Ctrl
        {"\x1b[23$", {Ext(135)}}, {"\x1b[2$", {Ext(82)}},  // rxvt Shift
        {"\x1b[7^", {Ext(119)}}, {"\x1b[8^", {Ext(117)}},
        {"\x1bOa", {Ext(141)}}, {"\x1bOd", {Ext(115)}}, {"\x1bOc", {Ext(116)}},
        {"\x1b[a", {Ext(72)}},
        {"\x1b\x1b[A", {Ext(152)}}, // rxvt Alt+Up
        {"\x1b\x1bOP", {Ext(104)}}, // rxvt Alt+F1
        {"\x1b\x1b[", {EscKey, Ext(0x1A)}},
        {"\x1b[[A", {Ext(59)}}, {"\x1b[[E", {Ext(63)}}, // Linux console F1, F5
        {"\x1b[G", {Ext(76)}},
        {"\x1bOM", {Key(0x0D, 0x1C)}}, {"\x1bOp", {Key('0', 0x0B)}}, {"\x1bOk", {Key('+', 0x0D)}},
    });
}

TEST(KeyDecoder, ModifyOtherKeysAndCsiU) {
    ExpectCases({
        {"\x1b[27;5;13~", {Key(0x0A, 0x1C)}}, // Ctrl+Enter
        {"\x1b[13;5u", {Key(0x0A, 0x1C)}},
        {"\x1b[27;2;13~", {Key(0x0D, 0x1C)}}, // Shift+Enter is Enter
        {"\x1b[27;5;9~", {Ext(0x94)}},        // Ctrl+Tab
        {"\x1b[27;2;9~", {Ext(15)}},
        {"\x1b[97;5u", {Key(0x01, 0x1E)}},
        {"\x1b[120;3u", {Ext(45)}},
        {"\x1b[97;2u", {Key('A', 0x1E)}},
        {"\x1b[27u", {EscKey}},
        {"\x1b[233u", {Key(0x82, 0)}},
        {"\x1b[27;5;49~", {}}, // Ctrl+1: the BIOS gives nothing
        {"\x1b[57399u", {}},   // kitty's private-use keypad codes
    });
}

TEST(KeyDecoder, Utf8TextBecomesCodePage437) {
    ExpectCases({
        {"\xc3\xa9", {Key(0x82, 0)}},     // é
        {"\xc3\xbc", {Key(0x81, 0)}},     // ü
        {"\xe2\x94\x80", {Key(0xC4, 0)}}, // ─
        {"\xc2\xa0", {Key(0xFF, 0)}},
        {"\xce\xb2", {Key(0xE1, 0)}},     // Greek beta for the German sharp s
        {"\xe2\x82\xac", {Key('?', 0)}},  // € has no place in code page 437
        {"\xf0\x9f\x98\x80", {Key('?', 0)}},
        {"\xe2\x98\xba", {Key('?', 0)}},  // the smiley glyph must not type Ctrl+A
        {"\x80" "a", {Key('a', 0x1E)}},   // stray continuation byte
        {"\xc3" "a", {Key('a', 0x1E)}},   // character broken off
        {"\xe2\x94", {}},
        {"\xc0\xaf", {}},                 // overlong
        {"\xe0\x80\xaf", {}},             // overlong
        {"\xed\xa0\x80", {}},             // surrogate
        {"\xff" "b", {Key('b', 0x30)}},
    });
}

TEST(KeyDecoder, UnknownAndBrokenSequencesNeverLeakText) {
    const std::string overlong = "\x1b[" + std::string(100, '1') + "~";
    ExpectCases({
        {"\x1b[99~", {}},
        {"\x1b[200~hi\x1b[201~", {Key('h', 0x23), Key('i', 0x17)}}, // paste brackets dropped
        {"\x1b[?1;2c", {}},   // a device attributes reply
        {"\x1b[<0;10;20M", {}}, // a mouse report
        {"\x1b[24;80R", {}},  // a cursor report nobody asked for
        {"\x1b[1;2;3A", {}},
        {"\x1b[1 q", {}},
        {overlong + "z", {Key('z', 0x2C)}},
        {"\x1b[1\r", {Key(0x0D, 0x1C)}}, // a key that breaks a sequence off still counts
        {"\x1b[1\x1b[B", {Ext(80)}},
        {"\x1b[[", {}},
        {"\x1b[5", {}},
    });
}

TEST(KeyDecoder, SeveralKeysInOneBurst) {
    ExpectCases({
        {"a\x1b[Ab", {Key('a', 0x1E), Ext(72), Key('b', 0x30)}},
        {"\x1b[A\x1b[B\x1bOP\x1b[24;5~", {Ext(72), Ext(80), Ext(59), Ext(138)}},
        {"\x1b[27;5;13~\r", {Key(0x0A, 0x1C), Key(0x0D, 0x1C)}},
        {"\xc3\xa9\x1b", {Key(0x82, 0), EscKey}},
    });
}

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
    KeyDecoder decoder;
    decoder.Add(0x1B);
    EXPECT_TRUE(decoder.Pending());
    decoder.Timeout(KeyDecoder::EscTimeout - 1ms);
    EXPECT_FALSE(decoder.HasKey());
    EXPECT_TRUE(decoder.Pending());
    decoder.Add('[');
    decoder.Add('A');
    EXPECT_EQ(Drain(decoder), std::vector<BiosKey>{Ext(72)});

    decoder.Add(0x1B);
    decoder.Timeout(KeyDecoder::EscTimeout);
    EXPECT_FALSE(decoder.Pending());
    EXPECT_EQ(Drain(decoder), std::vector<BiosKey>{EscKey});
    // What comes after the time-out is a key of its own, not part of a sequence.
    decoder.Add('[');
    EXPECT_EQ(Drain(decoder), std::vector<BiosKey>{Key('[', 0x1A)});
}

TEST(KeyDecoder, CursorReportOnlyWhenAsked) {
    KeyDecoder decoder;
    for (const char c : std::string("\x1b[1;2R")) decoder.Add(static_cast<std::uint8_t>(c));
    EXPECT_EQ(Drain(decoder), std::vector<BiosKey>{Ext(86)}); // Shift+F3
    EXPECT_EQ(decoder.TakeCursorReport(), std::nullopt);

    decoder.ExpectCursorReport();
    for (const char c : std::string("x\x1b[1;2R\x1b[1;2R")) decoder.Add(static_cast<std::uint8_t>(c));
    EXPECT_EQ(decoder.TakeCursorReport(), (CursorPosition{1, 2}));
    // Keys around the report stay keys; after it, the same bytes are Shift+F3 again.
    EXPECT_EQ(Drain(decoder), (std::vector<BiosKey>{Key('x', 0x2D), Ext(86)}));
    EXPECT_EQ(decoder.TakeCursorReport(), std::nullopt);
}
