// The printer-data loader: the title, category, instruction and subhead lines, the lines of the
// file itself, every fatal check with its message and whether a listing is filed first, and
// files on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform_temp_dir.h"
#include "printerdata/loader.h"
#include "printerdata/program_state.h"
#include "printerdata_test_support.h"
#include "toolkit/drives.h"

using namespace printerdata;
using printerdata_test::LoadBytes;

namespace {

// A listing writer that only records what it was given.
int listingsFiled = 0;
int listedCategories = 0;
std::optional<DataError> RecordListing(const PrinterData& data) {
    ++listingsFiled;
    listedCategories = data.LoadedCategories;
    return std::nullopt;
}
std::optional<DataError> FailListing(const PrinterData&) {
    return DataError{DataFault::ListingUnwritable, "Can't write X"};
}

std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string s;
    for (std::string_view line : lines)
        s.append(line).append("\r\n");
    return s;
}

// A load error is reported with EXPECT, since a fatal assertion cannot be used in a function that
// returns a value. The caller then goes on with whatever was loaded.
PrinterData Loaded(std::string_view bytes) {
    PrinterData data;
    const std::optional<DataError> error = LoadBytes(data, bytes);
    EXPECT_FALSE(error.has_value()) << (error ? error->message : "");
    return data;
}

TEST(TitleLine, NameAndOptions) {
    // The name ends at ; or $, and letters after $ choose the notation: H for hexadecimal, C for
    // characters, in either case. Other letters are passed over, so $xcx still sets CharMode. The
    // space before $ stays in the name, but the one before ; does not. A long name is cut at 18
    // characters, and an empty one becomes "unnamed printer".
    const struct {
        const char* title;
        const char* name;
        bool hex, chars;
    } cases[] = {
        {"Epson FX-80 ; my printer", "Epson FX-80", false, false},
        {"LQ-500 $HC", "LQ-500 ", true, true},
        {"$C", "unnamed printer", false, true},
        {"Laser $ h", "Laser ", true, false},
        {"Star $xcx", "Star ", false, true},
        {"  ** Star NL-10 **", "Star NL-10", false, false},
        {"A very long printer name indeed", "A very long printe", false, false},
        {"Epson $", "Epson ", false, false},
    };
    for (const auto& c : cases) {
        // In character notation the instruction still reads (leading spaces are all it drops).
        const PrinterData data = Loaded(Lines({c.title, "Fonts", "Bold=1"}));
        EXPECT_EQ(data.PrinterName, c.name) << c.title;
        EXPECT_EQ(data.HexMode, c.hex) << c.title;
        EXPECT_EQ(data.CharMode, c.chars) << c.title;
    }
}

TEST(TitleLine, ExtendsTheBannerAndTitleLine) {
    PrinterData data;
    ClearPrinterData(data);
    program.Banner = std::string(KorvanBanner);
    const std::string file = Lines({"Epson FX-80", "Fonts", "Bold=27,69"});
    MemoryBytes memory{file};
    const std::optional<DataError> error =
        LoadPrinterDataFrom(data, MemorySource(memory), "KORVAN.DAT", nullptr);
    ASSERT_FALSE(error.has_value()) << error->message;
    EXPECT_EQ(program.Banner, " Korvan 2.96 for Epson FX-80 ");
    EXPECT_EQ(program.TitleLine, program.Banner);
}

TEST(CategoryLine, NamesInBothNotations) {
    // In decimal notation dashes, # and box-drawing bytes are trimmed from both ends of a name. In
    // character notation just the spaces go from the front, while the trailing dashes are still
    // dropped. Names are cut at 12 characters: Character pitch becomes Character pi.
    const struct {
        const char* title;
        const char* line;
        const char* name;
    } cases[] = {
        {"P", "--- Fonts ---", "Fonts"},
        {"P $C", "--- Fonts ---", "--- Fonts"},
        {"P", "Fonts #$", "Fonts"},
        {"P", "Character pitch", "Character pi"},
        {"P", "\xC4\xC4 Spacing \xC4\xC4", "Spacing"},
        {"P $C", "  Margins", "Margins"},
    };
    for (const auto& c : cases) {
        const PrinterData data = Loaded(Lines({c.title, c.line, "Bold=1"}));
        EXPECT_EQ(data.CategoryNo(1).Name, c.name) << c.line;
        EXPECT_EQ(data.CategoryNo(1).Count, 1);
    }
}

TEST(CategoryLine, AnEmptyCategoryGivesItsPlaceToTheNext) {
    const PrinterData data =
        Loaded(Lines({"P", "Empty", "Fonts", "Bold=1", "Also empty", "Pitch", "Pica=2", "Last"}));
    // Empty holds nothing when Fonts is read, so Fonts takes over slot 1; Also empty gives slot 2
    // to Pitch in the same way. Last has no line after it to replace it, which is why
    // LoadedCategories is 3 while LastCategory is 2.
    EXPECT_EQ(data.CategoryNo(1).Name, "Fonts");
    EXPECT_EQ(data.CategoryNo(2).Name, "Pitch");
    EXPECT_EQ(data.CategoryNo(3).Name, "Last");
    EXPECT_EQ(data.LoadedCategories, 3); // the empty last one is kept, but holds nothing
    EXPECT_EQ(data.FirstCategory, 1);
    EXPECT_EQ(data.LastCategory, 2);
}

// Five category lines fit in four slots because D has no entries when E arrives. Had D held one, E
// would be a fifth category and a fatal error.
TEST(CategoryLine, AFifthCategoryAfterAnEmptyFourthTakesItsPlace) {
    const PrinterData data =
        Loaded(Lines({"P", "A", "a=1", "B", "b=1", "C", "c=1", "D", "E", "e=1"}));
    EXPECT_EQ(data.CategoryNo(4).Name, "E");
    EXPECT_EQ(data.LastCategory, 4);
}

TEST(InstructionLine, NameKeyAndCodes) {
    const PrinterData data =
        Loaded(Lines({"P", "Fonts", "Bold = 27,69 27,70", "b=66", "italic=27,52", "Twelve chars+=1",
                      "Plain=", "Blank = ", "Italic again=1"}));
    // Item takes the row first, then the category. The name runs up to the = and keeps the space
    // before it. The key is the first two characters in capitals, and the blank between 27,69 and
    // 27,70 separates on codes from off codes.
    const Instruction& bold = data.Item(1, 1);
    EXPECT_EQ(bold.Name, "Bold ");
    EXPECT_EQ(bold.Key, "BO");
    EXPECT_EQ(bold.OnCodes, "\x1B\x45");
    EXPECT_EQ(bold.OffCodes, "\x1B\x46");
    EXPECT_EQ(bold.Kind, ParamKind::TakesNothing);
    EXPECT_EQ(bold.ParamPos, NoParam);
    EXPECT_EQ(bold.State, EntryState::Silent);
    // A one-letter name leaves the = as the second character of the key.
    EXPECT_EQ(data.Item(2, 1).Key, "B=");
    EXPECT_EQ(data.Item(2, 1).Name, "b");
    EXPECT_EQ(data.Item(3, 1).Key, "IT");
    EXPECT_EQ(data.Item(4, 1).Name, "Twelve chars");
    EXPECT_EQ(data.Item(5, 1).OnCodes, "");
    EXPECT_EQ(data.Item(5, 1).Kind, ParamKind::TakesNothing);
    // A blank after "=" is a code string of its own: one empty number, the byte 0.
    EXPECT_EQ(data.Item(6, 1).OnCodes, std::string(1, '\0'));
    // Two instructions may share a key; both load.
    EXPECT_EQ(data.Item(7, 1).Key, "IT");
    EXPECT_EQ(data.CategoryNo(1).Count, 7);
}

TEST(SubheadLine, CountsAsAnEntry) {
    const PrinterData data =
        Loaded(Lines({"P", "Pitch", "@Pitch", "Pica=27,80", "@", "@ A long subhead name"}));
    // Subheads are told from instructions by the key @@. They take rows of their own, so Pica is
    // in row 2, and their text is cut at 12 characters with a leading space counted.
    EXPECT_EQ(data.Item(1, 1).Key, "@@");
    EXPECT_EQ(data.Item(1, 1).Name, "Pitch");
    EXPECT_EQ(data.Item(1, 1).State, EntryState::Silent);
    EXPECT_EQ(data.Item(1, 1).OnCodes, "");
    EXPECT_EQ(data.Item(3, 1).Name, "");
    EXPECT_EQ(data.Item(4, 1).Name, " A long subh");
    EXPECT_EQ(data.CategoryNo(1).Count, 4);
}

TEST(DataLines, CommentsBlanksAndClutterAreSkipped) {
    // The first line that is neither a comment nor blank becomes the title, wherever it stands. A
    // line holding nothing but box-drawing bytes is skipped too, so it does not become a category
    // ahead of Fonts.
    const PrinterData data = Loaded("; a comment first\r\n\r\nEpson\r\n   \t\r\n; another\r\n"
                                    "\xDA\xC4\xC4\r\nFonts\r\n  \t Bold=27,69 ; on\r\n");
    EXPECT_EQ(data.PrinterName, "Epson");
    EXPECT_EQ(data.CategoryNo(1).Name, "Fonts");
    EXPECT_EQ(data.Item(1, 1).Name, "Bold");
    EXPECT_EQ(data.Item(1, 1).OnCodes, "\x1B\x45");
    EXPECT_EQ(data.CategoryNo(1).Count, 1);
}

TEST(DataLines, CharacterNotationKeepsLeadingClutterExceptSpaces) {
    const PrinterData data = Loaded(Lines({"P $C", "Fonts", "  \tBold=\\027E", "*=x"}));
    // Just the two spaces are dropped. The tab is part of the name here, whereas decimal notation
    // strips it, as the test above shows.
    EXPECT_EQ(data.Item(1, 1).Name, "\tBold");
    EXPECT_EQ(data.Item(2, 1).Key, "*=");
}

TEST(DataLines, LineEndsAndTheEndOfTheFile) {
    // LF alone, a lone CR, and no line end at all after the last line.
    PrinterData data = Loaded("P\nFonts\rBold=1\r\nItalic=2");
    EXPECT_EQ(data.CategoryNo(1).Count, 2);
    EXPECT_EQ(data.Item(2, 1).OnCodes, "\x02");
    // A SUB ends the file, as it ends a DOS text file.
    data = Loaded("P\r\nFonts\r\nBold=1\r\n\x1AItalic=2\r\n");
    EXPECT_EQ(data.CategoryNo(1).Count, 1);
}

TEST(DataLines, LongLinesAreCutToEightyCharacters) {
    // The = sits past the 100000 filler characters. The Pica line meets the limit differently: its
    // name, the = and 75 blanks fill the 80 characters exactly.
    const std::string longName = "Bold" + std::string(100000, 'x') + "=27,69";
    const PrinterData data =
        Loaded(Lines({"P", "Fonts", longName, "Pica=" + std::string(75, ' ') + "1,2,3"}));
    // The long line has no "=" in its first 80 characters: a category line, which takes the
    // place of the empty Fonts.
    EXPECT_EQ(data.LoadedCategories, 1);
    EXPECT_EQ(data.CategoryNo(1).Name, "Boldxxxxxxxx");
    EXPECT_EQ(data.Item(1, 1).Name, "Pica");
    EXPECT_EQ(data.Item(1, 1).OnCodes, std::string(1, '\0')); // "1,2,3" was cut off
}

TEST(DataLines, ALineEndAcrossTwoBlocksIsOneLineEnd) {
    // The 4095 letters and the CR fill the first 4096 bytes, so the LF opens the next block. The
    // reader must remember the CR across the refill, or it would report an empty line that is not
    // in the file.
    const std::string bytes = std::string(4095, 'a') + "\r\nb\r\r\n";
    MemoryBytes memory{bytes};
    DataFile file;
    file.source = MemorySource(memory);
    // The rest of the long line is thrown away, not returned as further lines.
    EXPECT_EQ(ReadRawLine(file), std::string(80, 'a'));
    EXPECT_EQ(ReadRawLine(file), "b");
    EXPECT_EQ(ReadRawLine(file), ""); // a lone CR, then CR LF
    // nullopt marks the end of the data; failed stays false, since that flag tells a read error
    // from a normal end.
    EXPECT_EQ(ReadRawLine(file), std::nullopt);
    EXPECT_FALSE(file.failed);
}

TEST(DataLines, BinaryBytesAreCharacters) {
    // The length, 19, is given because the constructor would otherwise stop at the first zero
    // byte. It must be recounted when the text changes.
    const PrinterData data = Loaded(std::string("P\r\nF\0nts\r\nB\0ld=27\r\n", 19));
    EXPECT_EQ(data.CategoryNo(1).Name, std::string("F\0nts", 5));
    EXPECT_EQ(data.Item(1, 1).Key, std::string("B\0", 2));
}

TEST(Loading, FirstAndLastCategory) {
    const PrinterData data = Loaded(Lines({"P", "A", "a=1", "B", "b=1", "C", "c=1"}));
    EXPECT_EQ(data.FirstCategory, 1);
    EXPECT_EQ(data.LastCategory, 3);
    EXPECT_EQ(data.LoadedCategories, 3);
}

// Odd entries are instructions and even ones subheads: Entries(3) gives Entry=1, @Sub2 and
// Entry=3. The mix shows that both kinds count towards the limit.
std::string Entries(int count) {
    std::string s;
    for (int i = 1; i <= count; ++i)
        s += (i % 2 ? "Entry=" : "@Sub") + std::to_string(i) + "\r\n";
    return s;
}

TEST(Loading, SeventeenEntriesLoad) {
    const PrinterData data = Loaded("P\r\nFonts\r\n" + Entries(17));
    EXPECT_EQ(data.CategoryNo(1).Count, 17);
}

struct FatalCase {
    std::string file;
    DataFault fault;
    std::string message;
    bool listed;
    int listedCategories = 0;
};

class LoaderErrors : public ::testing::TestWithParam<FatalCase> {};

TEST_P(LoaderErrors, EndInTheirOwnMessage) {
    const FatalCase& c = GetParam();
    // The counters are globals and keep their values between cases; without the reset the exact
    // count below would depend on the runs before it.
    listingsFiled = listedCategories = 0;
    PrinterData data;
    const std::optional<DataError> error = LoadBytes(data, c.file, RecordListing);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fault, c.fault);
    EXPECT_EQ(error->message, c.message);
    EXPECT_EQ(listingsFiled, c.listed ? 1 : 0);
    if (c.listed) {
        EXPECT_EQ(listedCategories, c.listedCategories);
    }
}

// The no-data cases and the bungled number end without a listing; the others file one first. The
// last column includes the category being filled when loading stopped: 0 for data before a
// category, 2 for the overfull Fonts after A. A fifth category is what goes over the limit, and
// the message quotes the name held in fourth place.
const FatalCase fatalCases[] = {
    {"", DataFault::NoData, "You have no data", false},
    {"\x1A\r\nP\r\nF\r\nx=1\r\n", DataFault::NoData, "You have no data", false},
    {"Epson FX-80\r\n", DataFault::NoData, "You have no data", false},
    {"P\r\nFonts\r\nPitch\r\n", DataFault::NoData, "You have no data", false},
    {"P\r\nBold=1\r\n", DataFault::NoCategories,
     "No Categories in TEST.DAT or data found before 1st category", true, 0},
    {"P\r\n@Subhead\r\n", DataFault::NoCategories,
     "No Categories in TEST.DAT or data found before 1st category", true, 0},
    {"P\r\nA\r\na=1\r\nB\r\nb=1\r\nC\r\nc=1\r\nFourth one\r\nd=1\r\nE\r\ne=1\r\n",
     DataFault::TooManyCategories, "Too many categories.  \"Fourth one\" is the 4th.", true, 4},
    {"P\r\nA\r\na=1\r\nFonts\r\n" + Entries(18), DataFault::TooManyEntries,
     "Category #2 (Fonts) has too many data", true, 2},
    {"P\r\nFonts\r\n" + Entries(17) + "@Sub\r\n", DataFault::TooManyEntries,
     "Category #1 (Fonts) has too many data", true, 1},
    {"P\r\nFonts\r\nBold=27,300\r\n", DataFault::OversizeNumber, "Oversize number (300) for Bold",
     true, 1},
    {"P $C\r\nFonts\r\nBold=\\27E\r\n", DataFault::BungledNumber, "Bungled number in Bold", false},
    // No "=" in a data line: a category line, so a fifth category is what ends it.
    {"P\r\nA\r\na=1\r\nB\r\nb=1\r\nC\r\nc=1\r\nD\r\nd=1\r\nBold 27,69\r\n",
     DataFault::TooManyCategories, "Too many categories.  \"D\" is the 4th.", true, 4},
};
INSTANTIATE_TEST_SUITE_P(Malformed, LoaderErrors, ::testing::ValuesIn(fatalCases));

TEST(Loading, AFailedListingReplacesTheError) {
    PrinterData data;
    // Bold=1 before a category would give NoCategories, but that error wants a listing, and the
    // writer's failure is returned in its place.
    const std::optional<DataError> error = LoadBytes(data, "P\r\nBold=1\r\n", FailListing);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fault, DataFault::ListingUnwritable);
    EXPECT_EQ(error->message, "Can't write X");
}

// A source whose second read fails.
platform::Result<std::size_t> FailingRead(void* context, std::uint8_t* dest, std::size_t count) {
    int& reads = *static_cast<int*>(context);
    // The counter lives in the test and arrives through context. It is 0 on the first call, which
    // succeeds; from the second call on the read fails.
    if (reads++ > 0) return platform::Failure{platform::DosError::DiskReadError, 5};
    const std::string_view first = "P\r\nFonts\r\nBold=1\r\n";
    const std::size_t n = std::min(count, first.size());
    std::copy_n(first.data(), n, dest);
    return n;
}

TEST(Loading, AReadFailureIsUnreadable) {
    PrinterData data;
    ClearPrinterData(data);
    int reads = 0;
    const std::optional<DataError> error =
        LoadPrinterDataFrom(data, DataSource{&reads, FailingRead}, "KORVAN.DAT", nullptr);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fault, DataFault::Unreadable);
    EXPECT_EQ(error->message, "Can't read KORVAN.DAT");
}

class LoaderFiles : public PlatformTempDir {
  protected:
    void SetUp() override {
        PlatformTempDir::SetUp();
        program = ProgramState{};
        ClearPrinterData(data);
    }
    PrinterData data;
};

TEST_F(LoaderFiles, ReadsAFileUnderItsDosName) {
    // The file is written in lower case and opened in capitals, so the load depends on a name
    // lookup that ignores case, as under DOS.
    Write("korvan.dat", Lines({"Epson", "Fonts", "Bold=27,69 27,70"}));
    ASSERT_FALSE(LoadPrinterData(data, "KORVAN.DAT").has_value());
    EXPECT_EQ(data.Item(1, 1).OnCodes, "\x1B\x45");
    EXPECT_FALSE(std::filesystem::exists("korvan.lst"));
    EXPECT_FALSE(program.ListingFiled);
}

TEST_F(LoaderFiles, AFileThatCannotBeOpenedIsNamed) {
    // A directory exists under this name but cannot be read as a file; a missing file ends in the
    // same message, made from the name as passed in.
    std::filesystem::create_directory("dir.dat");
    std::optional<DataError> error = LoadPrinterData(data, "DIR.DAT");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fault, DataFault::Unreadable);
    EXPECT_EQ(error->message, "Can't read DIR.DAT");
    error = LoadPrinterData(data, "NONE.DAT");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, "Can't read NONE.DAT");
}

TEST_F(LoaderFiles, FilesTheListingBeforeItsErrors) {
    // 256 is the smallest number that does not fit a byte. Wide keeps the 27 read before it, so
    // the listing shows the entry up to the number that failed.
    Write("bad.dat", Lines({"Epson", "Fonts", "Bold=27,69", "Wide=27,256"}));
    const std::optional<DataError> error = LoadPrinterData(data, "BAD.DAT");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, "Oversize number (256) for Wide");
    EXPECT_TRUE(program.ListingFiled);
    const std::string listing = Read("korvan.lst");
    EXPECT_NE(listing.find("Bold         (BO)  Takes nothing     On: 27,69 / Off: none\r\n"),
              std::string::npos);
    EXPECT_NE(listing.find("Wide         (WI)  Takes nothing     On: 27 / Off: none\r\n"),
              std::string::npos);
}

TEST_F(LoaderFiles, AnUnwritableListingEndsWithItsPath) {
    std::filesystem::create_directory("korvan.lst"); // not a file: it cannot be created
    // Epson is the title, so Bold=1 is data before a category, an error that files a listing
    // first. The directory blocks that file, and the write failure is what the caller sees.
    Write("bad.dat", Lines({"Epson", "Bold=1"}));
    const std::optional<DataError> error = LoadPrinterData(data, "BAD.DAT");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fault, DataFault::ListingUnwritable);
    EXPECT_EQ(error->message, "Can't write " + toolkit::CurrentDir() + "\\KORVAN.LST");
    EXPECT_FALSE(program.ListingFiled);
}

TEST(PrinterDataRecord, ClearingEmptiesEveryEntry) {
    // The data fills on codes, off codes, a number marker, a subhead and a character parameter, so
    // a field that clearing missed would show. The loops also visit slots this data did not use.
    PrinterData data = Loaded(Lines({"P", "A", "Bold=27,69,# 27,70", "@Sub", "B", "x=$3"}));
    ClearPrinterData(data);
    EXPECT_EQ(data.LoadedCategories, 0);
    for (int c = 1; c <= MaxCategories; ++c) {
        EXPECT_EQ(data.CategoryNo(c).Name, "");
        EXPECT_EQ(data.CategoryNo(c).Count, 0);
        for (int r = 1; r <= MaxEntries; ++r) {
            const Instruction& entry = data.Item(r, c);
            EXPECT_TRUE(entry.Key.empty() && entry.Name.empty() && entry.OnCodes.empty() &&
                        entry.OffCodes.empty() && entry.ParamText.empty());
            EXPECT_EQ(entry.Kind, ParamKind::TakesNothing);
            EXPECT_EQ(entry.ParamPos, NoParam);
            EXPECT_EQ(entry.ParamSize, 0);
            EXPECT_EQ(entry.State, EntryState::Silent);
        }
    }
}

TEST(PrinterDataRecord, AParameterNeverPushesCodesOut) {
    const std::string codes = std::string(39, 'c') + "L";
    // The codes are 40 bytes and grow to 48; the trailing L moves right and is not cut off.
    EXPECT_EQ(InsertParameter(codes, 39, "12345678"), std::string(39, 'c') + "12345678L");
    EXPECT_EQ(InsertParameter("\x1Bl", 2, "\x0A"), "\x1Bl\x0A");
    EXPECT_EQ(InsertParameter("\x1Bl", 200, "X"), "\x1BlX"); // past the end: at the end
    EXPECT_EQ(InsertParameter("", 0, "007"), "007");
}

} // namespace
