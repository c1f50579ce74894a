// Dobbrin's command line: readfile, the switches in any case, outfile words, copy counts, and
// arguments of any length or content.
#include "dobbrin/arguments.h"
#include "dobbrin/confirmation.h"
#include "dobbrin/run.h"
#include "dobbrin/usage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/strings.h"

using namespace dobbrin;

namespace {

// The optionals keep "not given" apart from an empty or zero value: without /D, dataFile is
// nullopt, while a /D with nothing after it gives an empty string.
struct LineCase {
    std::vector<std::string> args;
    bool usage;
    std::string readFile;
    std::vector<std::string> outWords;
    std::optional<std::string> dataFile;
    bool batch;
    std::optional<std::int16_t> copies;
};

TEST(DobbrinArguments, SortsTheWords) {
    using V = std::vector<std::string>;
    // A wildcard in the readfile asks for the usage text, yet ReadFile is still filled in. In the
    // /DB row, /D is tested first and takes "B" as the data file, /BATCH counts as /B, and /NOW is
    // a /N with the invalid count "OW": it sets nothing, but does not become an output word
    // either.
    const std::vector<LineCase> cases = {
        {{}, true, "", {}, std::nullopt, false, std::nullopt},
        {{"what?.txt"}, true, "WHAT?.TXT", {}, std::nullopt, false, std::nullopt},
        {{"in.txt"}, false, "IN.TXT", {}, std::nullopt, false, std::nullopt},
        // Readfile is taken as typed, only upper-cased.
        {{" in.txt"}, false, " IN.TXT", {}, std::nullopt, false, std::nullopt},
        {{"in", "out.txt", "/b", "/n3", "/depson"}, false, "IN", V{"OUT.TXT"}, "EPSON", true, 3},
        // "/D" and "/N" alone take the next argument, upper-cased and trimmed.
        {{"in", "/D", " laser.dat ", "/N", "2"}, false, "IN", {}, "LASER.DAT", false, 2},
        {{"in", "/d"}, false, "IN", {}, "", false, std::nullopt},
        {{"in", "/n"}, false, "IN", {}, std::nullopt, false, std::nullopt},
        // The switches are tested in the order /D, /B, /N on the start of each word.
        {{"in", "/DB", "/BATCH", "/NOW"}, false, "IN", {}, "B", true, std::nullopt},
        // An invalid count leaves the last valid one.
        {{"in", "/N4", "/Nx", "/N99999"}, false, "IN", {}, std::nullopt, false, 4},
        {{"in", "/N-2"}, false, "IN", {}, std::nullopt, false, -2},
        // Every other word names an output, in order; switches trimmed of spaces count too.
        {{"in", "a.txt", " /b ", "lpt2", "/x"},
         false,
         "IN",
         V{"A.TXT", "LPT2", "/X"},
         std::nullopt,
         true,
         std::nullopt},
        {{"in", ""}, false, "IN", V{""}, std::nullopt, false, std::nullopt},
    };
    for (const LineCase& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        // Only the first argument labels a failure, so many rows report themselves as "in".
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.ShowUsage, c.usage) << what;
        EXPECT_EQ(line.ReadFile, c.readFile) << what;
        EXPECT_EQ(line.OutWords, c.outWords) << what;
        EXPECT_EQ(line.DataFileName, c.dataFile) << what;
        EXPECT_EQ(line.Batch, c.batch) << what;
        EXPECT_EQ(line.Copies, c.copies) << what;
    }
}

TEST(DobbrinArguments, AnyLengthOrContent) {
    const std::string huge(1 << 20, 'x');
    std::string binary;
    // Bytes 0 to 255 in order: the word starts with a NUL, so it is no switch, and its one space
    // lies inside, where trimming does not reach.
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    // The last /D has no argument after it, so it replaces the huge name from the earlier /D with
    // an empty one. The 5000 nines overflow the count, which stays unset.
    const CommandLine line =
        ParseCommandLine({huge, "/D" + huge, binary, "/N" + std::string(5000, '9'), "/D"});
    EXPECT_EQ(line.ReadFile, std::string(1 << 20, 'X'));
    EXPECT_EQ(line.DataFileName, "");
    EXPECT_EQ(line.Copies, std::nullopt);
    ASSERT_EQ(line.OutWords.size(), 1u);
    EXPECT_EQ(line.OutWords[0], toolkit::UpperCase(binary)); // only spaces at the ends go
    EXPECT_EQ(ClassifyOutWord(huge).Kind, OutKind::File);
    EXPECT_EQ(ClassifyOutWord(binary).Kind, OutKind::File);
}

TEST(DobbrinArguments, CopyCounts) {
    // The whole text must be a number that fits 16 signed bits: 32767 passes and 32768 does not. A
    // sign and leading zeros are accepted, but a space is not, and a number too long for any
    // integer type is refused rather than wrapped.
    const std::vector<std::pair<std::string, std::optional<std::int16_t>>> cases = {
        {"3", 3},
        {"0", 0},
        {"+7", 7},
        {"-32768", -32768},
        {"32767", 32767},
        {"32768", {}},
        {"-32769", {}},
        {"", {}},
        {"-", {}},
        {"3x", {}},
        {" 3", {}},
        {"0003", 3},
        {"99999999999999999999", {}},
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(CopyCount(text), count) << text;
}

TEST(DobbrinArguments, OutputWords) {
    struct OutCase {
        std::string word;
        OutKind kind;
        int port;
    };
    // Only "LPT" plus exactly one character is treated as a port: digits 1 to 9 give the
    // zero-based port 0 to 8, and anything else tried there is NoSuchPort. Shorter or longer
    // words, even "LPT1:", are file names.
    const std::vector<OutCase> cases = {
        {"LPT1", OutKind::BiosPort, 0},   {"LPT3", OutKind::BiosPort, 2},
        {"LPT9", OutKind::BiosPort, 8},   {"LPT0", OutKind::NoSuchPort, 0},
        {"LPTX", OutKind::NoSuchPort, 0}, {"LPT1:", OutKind::File, 0},
        {"LPT", OutKind::File, 0},        {"LPT10", OutKind::File, 0},
        {"PRN", OutKind::DosPrinter, 0},  {"PRN:", OutKind::File, 0},
        {"OUT.TXT", OutKind::File, 0},
    };
    for (const OutCase& c : cases) {
        const OutChoice choice = ClassifyOutWord(c.word);
        EXPECT_EQ(choice.Kind, c.kind) << c.word;
        // PortNo is compared for BIOS ports only; the 0 in the other rows is just filler.
        if (c.kind == OutKind::BiosPort) {
            EXPECT_EQ(choice.PortNo, c.port) << c.word;
        }
    }
}

TEST(DobbrinArguments, BlockSizes) {
    // The results fit two fifths of the first argument, rounded down, then limited by the second
    // argument and by 24576. Here 400000 is cut to 24576; 10000 gives 4000, 3 gives 1 and 2 gives
    // 0, so a caller can get a block size of zero. The last case checks that the largest size_t
    // still ends at the cap.
    EXPECT_EQ(InBlockSizeFor(1000000, 1u << 30), 24576u);
    EXPECT_EQ(InBlockSizeFor(1000000, 100), 100u);
    EXPECT_EQ(InBlockSizeFor(10000, 1u << 30), 4000u);
    EXPECT_EQ(InBlockSizeFor(2, 100), 0u);
    EXPECT_EQ(InBlockSizeFor(3, 100), 1u);
    EXPECT_EQ(InBlockSizeFor(~std::size_t{0}, 50000), 24576u);
}

TEST(DobbrinConfirmation, Lines) {
    // The copy count is shown for 3 but not for 1 or -4, and an empty printer name changes the
    // first line to "with printer data." with a full stop.
    EXPECT_EQ(ConfirmationLines("KORVAN.DAT", "Epson FX-80", 1, "IN.TXT", "PRN"),
              "Found KORVAN.DAT with data for Epson FX-80\r\nSending IN.TXT to PRN\r\n");
    EXPECT_EQ(ConfirmationLines("A.DAT", "", 3, "IN.TXT", "LPT2"),
              "Found A.DAT with printer data.\r\nSending 3 copies of IN.TXT to LPT2\r\n");
    EXPECT_EQ(ConfirmationLines("A.DAT", "X", -4, "I", "O"),
              "Found A.DAT with data for X\r\nSending I to O\r\n");
}

TEST(DobbrinConfirmation, TakesOnlyEnterNAndY) {
    struct AskCase {
        std::vector<platform::BiosKey> keys;
        std::optional<bool> answer;
    };
    // A key is a character and a scan code. These two have character 0, as extended keys do, and
    // extendedY carries 'Y' as its scan code to prove that the answer is taken from the character
    // alone.
    const platform::BiosKey up{0, 72}, extendedY{0, 'Y'};
    // In the fourth row five keys, among them Escape and a line feed, are passed over before 'N'
    // answers. Running out of keys gives no answer, which is distinct from a no.
    const std::vector<AskCase> cases = {
        {{{'\r', 0x1C}}, true},
        {{{'y', 0x15}}, true},
        {{{'n', 0x31}}, false},
        {{{'x', 0x2D}, up, extendedY, {27, 1}, {'\n', 0x1C}, {'N', 0x31}}, false},
        {{{'x', 0x2D}}, std::nullopt}, // the keys run out
        {{}, std::nullopt},
    };
    for (const AskCase& c : cases) {
        // The lambda holds next by reference, so its position survives between calls, and it keeps
        // returning nullopt once the keys are used up.
        std::size_t next = 0;
        const KeySource keys = [&]() -> std::optional<platform::BiosKey> {
            if (next == c.keys.size()) return std::nullopt;
            return c.keys[next++];
        };
        EXPECT_EQ(AskOk(keys), c.answer) << c.keys.size() << " keys";
    }
}

TEST(DobbrinUsage, EveryLineIndentedWithCrLf) {
    const std::string text = UsageText();
    // The 32 characters are three blank lines of 5 (three spaces, CR, LF) and a title line of 17.
    // Even blank lines carry the indent, as the last 5 characters of the text show again.
    EXPECT_EQ(text.substr(0, 32), "   \r\n   \r\n   \r\n   Dobbrin 1.00\r\n");
    EXPECT_NE(text.find("   \tSyntax:\tDOBBRIN readfile [outfile] [/D datafile] [/B] [/Nn]\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("downslash: \"\\\"\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 5), "   \r\n");
}

} // namespace
