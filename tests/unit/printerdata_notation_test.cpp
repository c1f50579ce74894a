// The code notation: code strings after "=" in a data file in all four notations, the errors
// they can raise, direct calls as the menu makes them, and showing bytes back.
#include <gtest/gtest.h>

#include <string>

#include "printerdata/code_notation.h"
#include "printerdata_test_support.h"

using namespace printerdata;
using printerdata_test::LoadBytes;

namespace {

// Checks how printer codes are parsed by two routes, then how bytes are turned back into text. The
// table tests build a tiny data file whose title line carries the notation's option letters, load
// it through LoadCodes and read the outcome from the stored entry or the returned error. Other
// tests call ParseCodes directly, since it changes both its text and dest arguments and both
// results matter. The display tests feed ShowCodeByte one byte at a time into a string that it
// extends. In the four constants the first flag is HexMode and the second CharMode.
constexpr Notation Decimal{false, false}, Hex{true, false}, DecimalChars{false, true},
    HexChars{true, true};

// The loader learns the notation from the title line alone, so the flags become letters after a
// "$": HexChars gives "Printer $HC", while Decimal gives plain "Printer" with no "$" part.
std::string TitleFor(Notation n) {
    std::string options;
    if (n.HexMode) options += 'H';
    if (n.CharMode) options += 'C';
    return options.empty() ? "Printer\r\n" : "Printer $" + options + "\r\n";
}

// Loads one instruction line "Bold=" + text in the notation; the entry is item 1 of category 1.
std::optional<DataError> LoadCodes(PrinterData& data, Notation n, const std::string& text) {
    // The lines before "Bold=" are needed: the first is taken as the title and "Fonts" opens the
    // category that the entry falls into.
    return LoadBytes(data, TitleFor(n) + "Fonts\r\nBold=" + text + "\r\n");
}

// The defaults describe an instruction without a parameter, so a row that stops after its off
// codes still checks that no parameter was found.
struct CodeCase {
    Notation notation;
    std::string text;
    std::string on, off;
    ParamKind kind = ParamKind::TakesNothing;
    int paramPos = NoParam;
    int paramSize = 0;
};

// Appends byte by byte because a string built from a plain literal would end at its first zero,
// and several rows expect zero bytes, such as 27,0,65.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

class CodeTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodeTable, ParsesOnAndOffCodes) {
    const CodeCase& c = GetParam();
    PrinterData data;
    // Stops here on a load error, so the lookup of item 1 below runs only after a clean load.
    ASSERT_FALSE(LoadCodes(data, c.notation, c.text).has_value()) << c.text;
    const Instruction& entry = data.Item(1, 1);
    EXPECT_EQ(entry.OnCodes, c.on) << c.text;
    EXPECT_EQ(entry.OffCodes, c.off) << c.text;
    EXPECT_EQ(entry.Kind, c.kind) << c.text;
    EXPECT_EQ(entry.ParamPos, c.paramPos) << c.text;
    EXPECT_EQ(entry.ParamSize, c.paramSize) << c.text;
}

// ParamPos counts the bytes before the parameter within its own string: "27,$3,65" gives 1, and
// "27,108 1,#" also gives 1, counted in the off codes. A parameter adds no byte of its own, except
// that a bare "$" in decimal leaves a zero. Numbers end at a digit limit or at a non-digit:
// decimal "1234" gives 123, and numeric hex "1b,45" gives 01 because the small b ends the on
// codes, leaving 45 as off codes. In character notation "$999" keeps only the low byte, 231.
const CodeCase codeCases[] = {
    // Numeric, decimal.
    {Decimal, "27,69 27,70", Bytes({27, 69}), Bytes({27, 70})},
    {Decimal, "27 , 69", Bytes({27}), Bytes({69})},
    {Decimal, "\\E,\\F", Bytes({69, 70}), ""},
    {Decimal, "27,108,#", Bytes({27, 108}), "", ParamKind::Number, 2},
    {Decimal, "27,$3,65", Bytes({27, 65}), "", ParamKind::Chrs, 1, 3},
    {Decimal, "27,$,65", Bytes({27, 0, 65}), "", ParamKind::Chrs, 1, 0},
    {Decimal, "27,", Bytes({27, 0}), ""},
    {Decimal, "1234", Bytes({123}), ""},
    {Decimal, "", "", ""},
    {Decimal, "27,69 27,70 and more", Bytes({27, 69}), Bytes({27, 70})},
    {Decimal, "27,78,# 27,79", Bytes({27, 78}), Bytes({27, 79}), ParamKind::Number, 2},
    {Decimal, "27,108 1,#", Bytes({27, 108}), Bytes({1}), ParamKind::Number, 1}, // in the off codes
    {Decimal, "0,0,0,0", Bytes({0, 0, 0, 0}), "", ParamKind::TakesFromKbd},
    {Decimal, "0,0,0", Bytes({0, 0, 0}), ""}, // the initialisation signal stays TakesNothing
    // Numeric, hexadecimal.
    {Hex, "1b,45", Bytes({0x01}), Bytes({0x45})},
    {Hex, "1B,28,73,#", Bytes({0x1B, 0x28, 0x73}), "", ParamKind::Number, 3},
    {Hex, "1B,$3", Bytes({0x1B}), "", ParamKind::Chrs, 1, 3},
    {Hex, "1B,$1F", Bytes({0x1B}), "", ParamKind::Chrs, 1, 0x1F},
    {Hex, "1B,$", Bytes({0x1B}), "", ParamKind::Chrs, 1, 0}, // size 0, no byte
    {Hex, "123", Bytes({0x12}), ""},                         // only two digits count
    {Hex, "\\E,FF", Bytes({0x45, 0xFF}), ""},
    // Character notation, decimal.
    {DecimalChars, "\\027E \\027F", Bytes({27, 'E'}), Bytes({27, 'F'})},
    {DecimalChars, "abc\\", "abc ", ""},
    {DecimalChars, "\\027&l$003X", Bytes({27, '&', 'l', 'X'}), "", ParamKind::Chrs, 3, 3},
    {DecimalChars, "\\027(s#H", Bytes({27, '(', 's', 'H'}), "", ParamKind::Number, 3},
    {DecimalChars, "a\\ b\\\\c", "a b\\c", ""},
    {DecimalChars, "\\#\\$\\;,x", "#$;,x", ""}, // a "\" before the first ";" keeps the line
    {DecimalChars, "<Esc>", "<Esc>", ""},
    {DecimalChars, "$999", "", "", ParamKind::Chrs, 0, 999 & 0xFF}, // the size checks digits only
    {DecimalChars, "\\000\\000\\000\\000", Bytes({0, 0, 0, 0}), "", ParamKind::TakesFromKbd},
    {DecimalChars, std::string(45, 'A'), std::string(40, 'A'), ""}, // the rest is dropped
    // Character notation, hexadecimal.
    {HexChars, "\\1b(s#H", Bytes({27, '(', 's', 'H'}), "", ParamKind::Number, 3},
    {HexChars, "\\1B&l$03X \\1B&l1X", Bytes({27, '&', 'l', 'X'}), Bytes({27, '&', 'l', '1', 'X'}),
     ParamKind::Chrs, 3, 3},
    {HexChars, "\\FF\\00", Bytes({0xFF, 0}), ""},
};
// Test names end in the row's index, so a row inserted in the middle renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(FourNotations, CodeTable, ::testing::ValuesIn(codeCases));

struct ErrorCase {
    Notation notation;
    std::string text;
    DataFault fault;
    std::string message;
};

class CodeErrors : public ::testing::TestWithParam<ErrorCase> {};

// The expected messages contain "Bold", the name that LoadCodes writes before the "=", so the two
// must change together.
TEST_P(CodeErrors, NameTheInstruction) {
    const ErrorCase& c = GetParam();
    PrinterData data;
    const std::optional<DataError> error = LoadCodes(data, c.notation, c.text);
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_EQ(error->fault, c.fault) << c.text;
    EXPECT_EQ(error->message, c.message) << c.text;
}

// Gives count ones joined by commas, so Numbers(3) is "1,1,1". A count below 1 still gives "1".
std::string Numbers(int count) {
    std::string s = "1";
    for (int i = 1; i < count; ++i)
        s += ",1";
    return s;
}

// The same kind of mistake gets a different fault by notation: 300 is OversizeNumber in numeric
// form, but "\256" is BungledNumber in character form. Decimal character notation wants exactly
// three digits after the backslash, so "\27E" fails at the E and "\0 27" at the blank. A "$" there
// needs digits too, which is why "ab$" fails although a bare "$" is accepted in numeric notation.
const ErrorCase errorCases[] = {
    {Decimal, "300", DataFault::OversizeNumber, "Oversize number (300) for Bold"},
    {Decimal, "27 999", DataFault::OversizeNumber, "Oversize number (999) for Bold"}, // off codes
    {DecimalChars, "\\27E", DataFault::BungledNumber, "Bungled number in Bold"},
    {DecimalChars, "\\256", DataFault::BungledNumber, "Bungled number in Bold"},
    {DecimalChars, "\\0 27", DataFault::BungledNumber, "Bungled number in Bold"},
    {DecimalChars, "$0x3", DataFault::BungledNumber, "Bungled number in Bold"},
    {DecimalChars, "ab$", DataFault::BungledNumber, "Bungled number in Bold"},
    {HexChars, "\\1G", DataFault::BungledNumber, "Bungled number in Bold"},
};
INSTANTIATE_TEST_SUITE_P(FourNotations, CodeErrors, ::testing::ValuesIn(errorCases));

// A data line holds too few characters for 40 numbers; the menu's code editor can type them.
TEST(CodeLimits, FortyNumericBytesFitAndAFortyFirstIsFatal) {
    // The number 1 means the same byte in decimal and hex, so one expected string serves both
    // notations.
    for (Notation n : {Decimal, Hex}) {
        Instruction entry;
        entry.Name = "Bold";
        std::string text = Numbers(40), dest;
        ASSERT_FALSE(ParseCodes(text, dest, entry, n).has_value());
        EXPECT_EQ(dest, std::string(40, '\1'));
        // Each text goes past the limit in its own way: a 41st number, a trailing comma that
        // stands for a zero byte, and a "#" that would add no byte but is refused as well.
        for (const std::string& longer : {Numbers(41), Numbers(40) + ",", Numbers(40) + ",#"}) {
            text = longer;
            // Numeric parsing extends dest, so bytes left from the previous call would count
            // towards the next one.
            dest.clear();
            const std::optional<DataError> error = ParseCodes(text, dest, entry, n);
            ASSERT_TRUE(error.has_value()) << longer;
            EXPECT_EQ(error->fault, DataFault::CodesTooLong);
            EXPECT_EQ(error->message, "Instructions for Bold too long");
        }
    }
}

// A failed load does not roll the entry back: 27 and 69 are stored before 300 is refused, and they
// stay there.
TEST(CodeLimits, ErrorKeepsTheBytesReadSoFar) {
    PrinterData data;
    ASSERT_TRUE(LoadCodes(data, Decimal, "27,69,300").has_value());
    EXPECT_EQ(data.Item(1, 1).OnCodes, Bytes({27, 69}));
}

// ParamPos is counted from the start of dest, not of the text: the "X" already there plus 27 and
// 108 make it 3. The call also consumes the separator " ; ", so text starts right at the off
// codes, ready for a second call.
TEST(ParseCodesDirect, NumericExtendsDestAndLeavesTheOffCodesNext) {
    Instruction entry;
    entry.Name = "Margin";
    std::string text = "27,108,# ; 27,109";
    std::string dest = "X";
    ASSERT_FALSE(ParseCodes(text, dest, entry, Decimal).has_value());
    EXPECT_EQ(dest, Bytes({'X', 27, 108}));
    EXPECT_EQ(entry.ParamPos, 3);
    EXPECT_EQ(entry.Kind, ParamKind::Number);
    EXPECT_EQ(text, "27,109");
}

// Unlike the numeric form, this one discards what dest held. Blanks before the codes and between
// the two strings are skipped, so text again begins at the off codes.
TEST(ParseCodesDirect, CharacterNotationReplacesDest) {
    Instruction entry;
    std::string text = "  \\027E   \\027F";
    std::string dest = "old";
    ASSERT_FALSE(ParseCodes(text, dest, entry, DecimalChars).has_value());
    EXPECT_EQ(dest, Bytes({27, 'E'}));
    EXPECT_EQ(text, "\\027F");
}

TEST(ShowCodeByte, NumericForms) {
    // The byte is held as an int so that a failure prints it as a number, where a std::uint8_t
    // would print as a character.
    const struct {
        int b;
        Notation n;
        const char* shown;
    } cases[] = {{27, Decimal, "27"}, {0, Decimal, "0"}, {255, Decimal, "255"},
                 {0x1B, Hex, "1B"},   {0x0A, Hex, "0A"}, {0, Hex, "00"}};
    for (const auto& c : cases) {
        std::string out;
        ShowCodeByte(static_cast<std::uint8_t>(c.b), out, c.n);
        EXPECT_EQ(out, c.shown) << c.b;
    }
}

TEST(ShowCodeByte, CharacterForms) {
    // Printable characters stand for themselves, but "#", "$" and "/" get a backslash in front.
    // Control bytes and those from 0x80 up become a backslash with three decimal or two hex
    // digits, as in \010 and \0A. The escape byte has its own form, the same in both bases.
    const struct {
        int b;
        Notation n;
        const char* shown;
    } cases[] = {
        {27, DecimalChars, "<Esc>"},   {'A', DecimalChars, "A"},     {' ', DecimalChars, " "},
        {'#', DecimalChars, "\\#"},    {'$', DecimalChars, "\\$"},   {'/', DecimalChars, "\\/"},
        {'\\', DecimalChars, "\\"},    {0x7F, DecimalChars, "\x7F"}, {10, DecimalChars, "\\010"},
        {0x80, DecimalChars, "\\128"}, {0, DecimalChars, "\\000"},   {10, HexChars, "\\0A"},
        {0xC8, HexChars, "\\C8"},      {27, HexChars, "<Esc>"}};
    for (const auto& c : cases) {
        std::string out;
        ShowCodeByte(static_cast<std::uint8_t>(c.b), out, c.n);
        EXPECT_EQ(out, c.shown) << c.b;
    }
}

// Joins the bytes as a caller would, with commas only in the numeric notations. A starting out
// stands for text already on the line, and no comma follows it because the test is on i, not on
// out being empty.
std::string ShowAll(std::string_view bytes, Notation n, std::string out = {}) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && !n.CharMode) out += ',';
        ShowCodeByte(static_cast<std::uint8_t>(bytes[i]), out, n);
    }
    return out;
}

TEST(ShowCodeByte, StringsInEachNotation) {
    const std::string pcl = Bytes({27, '(', 's', 10, 'H'});
    EXPECT_EQ(ShowAll(pcl, DecimalChars), "<Esc>(s\\010H");
    EXPECT_EQ(ShowAll(pcl, HexChars), "<Esc>(s\\0AH");
    EXPECT_EQ(ShowAll(pcl, Decimal), "27,40,115,10,72");
    EXPECT_EQ(ShowAll(pcl, Hex), "1B,28,73,0A,48");
}

// The escape byte is shown as "<Esc>", so the same five characters typed literally must come out
// differently. The leading "<" matters: "Esc>" stays as it is, and text before it, such as "On:
// x", does not disturb the match. A real escape byte followed by ">" keeps its usual form.
TEST(ShowCodeByte, TheFiveCharactersOfEscTellFromTheEscapeByte) {
    EXPECT_EQ(ShowAll("<Esc>", DecimalChars), "<\\027>");
    EXPECT_EQ(ShowAll("<Esc>", HexChars), "<\\1B>");
    EXPECT_EQ(ShowAll("x<Esc>", DecimalChars, "On: "), "On: x<\\027>");
    EXPECT_EQ(ShowAll("Esc>", DecimalChars), "Esc>");
    EXPECT_EQ(ShowAll(Bytes({27, '>'}), DecimalChars), "<Esc>>");
}

// In this table 1, 2 and 3 have suffixes of their own, and each other row expects "th", including
// the end values 0 and 255.
TEST(OrdinalSuffix, Table) {
    const struct {
        int n;
        const char* suffix;
    } cases[] = {{0, "th"},  {1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},
                 {11, "th"}, {21, "th"}, {22, "th"}, {255, "th"}};
    for (const auto& c : cases)
        EXPECT_EQ(OrdinalSuffix(c.n), c.suffix) << c.n;
}

} // namespace
