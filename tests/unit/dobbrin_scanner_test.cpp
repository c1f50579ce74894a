// The marker scanner: the marker rules, parameters and hexadecimal numbers, markers left as they
// stood, and the same output whatever the block borders.
#include "dobbrin/marker_parameter.h"
#include "dobbrin/marker_scanner.h"
#include "dobbrin/marker_table.h"
#include "dobbrin/output_block.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "printerdata/loader.h"

using namespace dobbrin;

namespace {

// Bold and Left margin as in the documented examples, and one entry for each other case.
std::string FixtureData() {
    return "Test Printer\r\n"
           "Fonts\r\n"
           "Bold = 27,69 27,70\r\n"
           "Left margin = 27,108,#\r\n"
           "Name = 27,$3,65\r\n"
           "Ten = 27,$10\r\n"
           "@Sub\r\n"
           "Kbd = 0,0,0,0\r\n"
           "Init = 0,0,0\r\n"
           "Margins\r\n"
           "Bottom = 99\r\n" // the same key as Bold: Bold, found first, wins
           "X=5\r\n";        // a one-letter name: the key is "X="
}

class Scanner : public testing::Test {
  protected:
    void SetUp() override {
        printerdata::ClearPrinterData(data);
        const std::string bytes = FixtureData();
        printerdata::MemoryBytes memory{bytes};
        ASSERT_FALSE(printerdata::LoadPrinterDataFrom(data, printerdata::MemorySource(memory),
                                                      "TEST.DAT", nullptr));
        table = BuildMarkerTable(data);
    }

    // The text scanned in blocks of blockSize bytes (the last one shorter).
    std::string InBlocks(const std::string& text, std::size_t blockSize) const {
        std::string out;
        MarkerScanner scanner{&table, {}};
        for (std::size_t at = 0; at < text.size(); at += blockSize)
            ScanBlock(scanner, std::string_view(text).substr(at, blockSize), StringSink(out));
        FinishScan(scanner, StringSink(out));
        return out;
    }

    printerdata::PrinterData data;
    MarkerTable table;
};

const std::string Esc = "\x1b";
std::string Byte(int b) {
    return std::string(1, static_cast<char>(b));
}

struct Case {
    std::string text, output;
};

std::vector<Case> MarkerCases() {
    return {
        // The documented table.
        {"Normal \\+BOBold\\-BO normal", "Normal " + Esc + "EBold" + Esc + "F normal"},
        {"\\\\+BO", "\\+BO"},
        {"\\x", "\\x"},
        {"\\+LE/10 ", Esc + "l" + Byte(10) + " "},
        {"\\+LE/0AH", Esc + "l" + Byte(10)},
        {"\\+LE/5 more", Esc + "l" + Byte(5) + " more"},
        {"\\+LEx", Esc + "l0x"},
        {"\\-LE", ""},
        // Backslashes that start no marker.
        {"a\\", "a\\"},
        {"\\\\", "\\"},
        {"\\\\\\", "\\\\"},
        {"\\/\\ \\\r\n", "\\/\\ \\\r\n"},
        // Keys in any case; the first instruction with the key wins.
        {"\\+bo\\-Bo", Esc + "E" + Esc + "F"},
        {"\\+X=", Byte(5)},
        {"\\+IN", std::string("\0\0\0", 3)},
        // Markers that nothing replaces stay as they stood, and scanning goes on after them.
        {"\\+ZZ/5 \\+zz \\-Qq", "\\+ZZ/5 \\+zz \\-Qq"},
        {"\\+KB\\-KB", "\\+KB\\-KB"},
        {"\\+@@", "\\+@@"},
        {"\\+\\+BO", "\\+\\+BO"},
        // Incomplete markers at the end of the text.
        {"\\+", "\\+"},
        {"x\\-B", "x\\-B"},
        // Number parameters: decimal, hexadecimal with the H in third or second place,
        // characters given back and scanned again.
        {"\\+le/ffh", Esc + "l" + Byte(255)},
        {"\\+LE/5H ", Esc + "l" + Byte(5) + " "},
        {"\\+LE/1H5", Esc + "l" + Byte(0x15)},
        {"\\+LE/999", Esc + "l" + Byte(999 & 0xFF)},
        {"\\+LE/-5 ", Esc + "l" + Byte(251) + " "},
        {"\\+LE/1x5", Esc + "l" + Byte(1) + "x5"},
        {"\\+LE/ZZ ", Esc + "l" + Byte(0) + "Z "},
        {"\\+LE/5\\+BO", Esc + "l" + Byte(5) + Esc + "E"},
        {"\\+LE/5\r\n", Esc + "l" + Byte(5) + "\r\n"},
        {"\\+LE/7", Esc + "l" + Byte(7)},
        {"\\+LE/AH", Esc + "l" + Byte(10)},
        {"\\+LE/", Esc + "l" + Byte(0)},
        {"\\+LE", Esc + "l0"},
        {"\\-LE/10", "/10"},
        // Chrs parameters: ParamSize characters taken, upper-cased, only 8 of them count.
        {"\\+NA/abcd", Esc + "ABCA" + "d"},
        {"\\+NA/a", Esc + "AA"},
        {"\\+NA rest", Esc + "0A rest"},
        {"\\-NA", ""},
        {"\\+TE/abcdefghijXY", Esc + "ABCDEFGHXY"},
        {"\\+TE/a\\+BO", Esc + "A\\+BO"},
    };
}

TEST_F(Scanner, ReplacesMarkersAsDocumented) {
    for (const Case& c : MarkerCases())
        EXPECT_EQ(ScanText(table, c.text), c.output) << c.text;
}

TEST_F(Scanner, BlockBordersChangeNothing) {
    std::string all;
    for (const Case& c : MarkerCases()) {
        for (std::size_t size = 1; size <= c.text.size(); ++size)
            EXPECT_EQ(InBlocks(c.text, size), c.output) << c.text << " in blocks of " << size;
        // Followed by text, so that no marker ends with the text.
        all += c.text + " |\r\n";
    }
    const std::string whole = ScanText(table, all);
    for (std::size_t size = 1; size <= 64; ++size)
        EXPECT_EQ(InBlocks(all, size), whole) << "blocks of " << size;
}

TEST_F(Scanner, RandomTextInRandomBlocksMatchesOnePiece) {
    const std::string alphabet = "\\\\\\+-/BOLENATEXZhH05 x\r\n";
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 600, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        const std::string whole = ScanText(table, text);
        std::string out;
        MarkerScanner scanner{&table, {}};
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t size = 1 + random() % 40;
            ScanBlock(scanner, std::string_view(text).substr(at, size), StringSink(out));
            at += size;
        }
        FinishScan(scanner, StringSink(out));
        ASSERT_EQ(out, whole) << text;
    }
}

TEST_F(Scanner, TextWithoutMarkersComesThroughUnchanged) {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += static_cast<char>(i % 256 == '\\' ? 'b' : i % 256);
    EXPECT_EQ(ScanText(table, text), text);
    EXPECT_EQ(InBlocks(text, 24576), text);
}

// What the output block wrote, one string per write.
std::vector<std::string> writes;
void RecordWrite(const char* bytes, std::size_t n) {
    writes.emplace_back(bytes, n);
}

TEST_F(Scanner, TheOutputBlockWritesInOrderAndNeverRunsOver) {
    std::string text;
    for (const Case& c : MarkerCases())
        text += c.text + " |";
    const std::string expected = ScanText(table, text);
    for (std::size_t size : {0, 1, 3, 7, 48, 4096}) {
        std::vector<char> bytes(size);
        OutputBlock block{bytes.data(), size, 0, RecordWrite};
        writes.clear();
        MarkerScanner scanner{&table, {}};
        for (std::size_t at = 0; at < text.size(); at += 5) {
            ScanBlock(scanner, std::string_view(text).substr(at, 5), OutputBlockSink(block));
            WriteOutBlock(block);
        }
        FinishScan(scanner, OutputBlockSink(block));
        WriteOutBlock(block);
        std::string joined;
        for (const std::string& w : writes) {
            EXPECT_FALSE(w.empty());
            joined += w;
        }
        EXPECT_EQ(joined, expected) << "block of " << size;
    }
}

// In the character notation a line of 80 characters holds a full code string and a Chrs
// parameter of 255 characters.
class LongScanner : public Scanner {
  protected:
    void SetUp() override {
        printerdata::ClearPrinterData(data);
        const std::string bytes = "$C\r\nCodes\r\n"
                                  "Long=abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLM$008N\r\n"
                                  "Huge=\\027$255\r\n";
        printerdata::MemoryBytes memory{bytes};
        ASSERT_FALSE(printerdata::LoadPrinterDataFrom(data, printerdata::MemorySource(memory),
                                                      "TEST.DAT", nullptr));
        ASSERT_EQ(data.Item(1, 1).OnCodes.size(), printerdata::CodesMax);
        ASSERT_EQ(data.Item(2, 1).ParamSize, 255);
        table = BuildMarkerTable(data);
    }
};

TEST_F(LongScanner, AParameterMakesACodeStringLongerThan40Bytes) {
    EXPECT_EQ(ScanText(table, "\\+LO/12345678."),
              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLM12345678N.");
}

TEST_F(LongScanner, TheLongestMarkerCrossesAnyBorder) {
    const std::string text = "a\\+HU/" + std::string(255, 'q') + "tail\\";
    const std::string expected = "a" + Esc + "QQQQQQQQtail\\";
    EXPECT_EQ(ScanText(table, text), expected);
    for (std::size_t size : {1, 2, 5, 6, 7, 100, 255, 259, 260, 261, 262, 300})
        EXPECT_EQ(InBlocks(text, size), expected) << "blocks of " << size;
    // Cut short by the end of the text, the parameter is read as far as it goes.
    EXPECT_EQ(InBlocks("\\+HU/ab", 1), Esc + "AB");
}

TEST(NumberParameter, ReadsThreeCharactersAndGivesBackTheRest) {
    struct NumberCase {
        std::string taken;
        int value;
        std::size_t used;
    };
    const std::vector<NumberCase> cases = {
        {"10 ", 10, 2},  {"0AH", 10, 3},  {"5 m", 5, 1}, {"123", 123, 3}, {"999", 231, 3},
        {"FFH", 255, 3}, {"ffh", 255, 3}, {"5H ", 5, 2}, {"AH", 10, 2},   {"1H5", 0x15, 3},
        {"1x5", 1, 1},   {"ABC", 0, 1},   {"AXH", 0, 3}, {"-5 ", 251, 2}, {"+7x", 7, 2},
        {"HH ", 0, 2},   {"5", 5, 1},     {"", 0, 0},    {"42", 42, 2},   {"4x", 4, 1},
        {"0F1", 0, 1},   {"256", 0, 3},
    };
    for (const NumberCase& c : cases) {
        const NumberParameter number = ReadNumberParameter(c.taken);
        EXPECT_EQ(number.Value, c.value) << c.taken;
        EXPECT_EQ(number.Used, c.used) << c.taken;
    }
}

TEST(ChrsParameter, UpperCasedAndCutToEight) {
    EXPECT_EQ(ReadChrsParameter("abcdefghij"), "ABCDEFGH");
    EXPECT_EQ(ReadChrsParameter("a1b"), "A1B");
    EXPECT_EQ(ReadChrsParameter(""), "");
}

} // namespace
