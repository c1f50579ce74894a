// The data listing: whole listings in numeric and in character notation compared byte for byte
// with fixtures, the notation lines of the hexadecimal forms, subhead centring, and the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform_temp_dir.h"
#include "printerdata/listing.h"
#include "printerdata/program_state.h"
#include "printerdata_test_support.h"
#include "toolkit/drives.h"

using namespace printerdata;
using printerdata_test::LoadBytes;

namespace {

// The path is built from __FILE__, so the fixtures are looked for beside this source. The read is
// binary because listings end their lines in CR LF and are compared byte for byte. A fixture that
// cannot be opened fails the test here but still returns an empty string.
std::string Fixture(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path() / "fixtures" / "printerdata" / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PrinterData Loaded(std::string_view bytes) {
    PrinterData data;
    const std::optional<DataError> error = LoadBytes(data, bytes);
    EXPECT_FALSE(error.has_value()) << (error ? error->message : "");
    return data;
}

TEST(Listing, NumericNotationWithDuplicateKeys) {
    EXPECT_EQ(ListingText(Loaded(Fixture("listing_numeric.dat"))), Fixture("listing_numeric.lst"));
}

TEST(Listing, CharacterNotation) {
    EXPECT_EQ(ListingText(Loaded(Fixture("listing_chars.dat"))), Fixture("listing_chars.lst"));
}

TEST(Listing, HexadecimalForms) {
    // $HC in the title asks for character notation with hexadecimal numbers. The codes become
    // eight bytes, 1B 3C 45 73 63 3E 0A 1B: both \1B and \1b are Escape and print as <Esc>, while
    // the five typed characters <Esc> print as <\1B>, so a reader can tell the two apart.
    PrinterData data = Loaded("P $HC\r\nF\r\nx=\\1B<Esc>\\0A\\1b\r\n");
    EXPECT_EQ(ListingText(data), "Title: P \r\n"
                                 "Codes shown in characters when possible, \\nn (hex numbers) "
                                 "when necessary.\r\n"
                                 "Note: \"<Esc>\" means Escape (ASCII 1B hex).\r\n"
                                 "      (A real \"<Esc>\" would show as \"<\\1B>\".)\r\n"
                                 "\r\n"
                                 "Category #1: F\r\n"
                                 "x            (X=)  Takes nothing     On: <Esc><\\1B>\\0A<Esc> / "
                                 "Off: none\r\n");
    // The notation is read at the time of listing: the same data in hexadecimal numbers.
    data.CharMode = false;
    EXPECT_NE(ListingText(data).find("Codes shown in hex numbers.\r\n"), std::string::npos);
    EXPECT_NE(ListingText(data).find("On: 1B,3C,45,73,63,3E,0A,1B / Off: none"), std::string::npos);
}

TEST(Listing, DecimalCharacterNotationOfTheSameData) {
    // The codes are read as decimal numbers, then CharMode is switched on for the listing alone.
    // Left margin stores 27,108 with its marker after the 2nd byte, so it prints as <Esc>l#; $3
    // after 27 prints as three $ signs. With no off codes of their own, both show the on string
    // with a zero value, 0 or 000.
    PrinterData data = Loaded("P\r\nF\r\nLeft margin=27,108,#\r\nFont=27,$3\r\n");
    data.CharMode = true;
    const std::string listing = ListingText(data);
    EXPECT_NE(listing.find("Left margin  (LE)  Number after 2nd  On: <Esc>l# / Off: on string w 0"),
              std::string::npos);
    EXPECT_NE(listing.find("Font         (FO)  3 Chrs after 1st  On: <Esc>$$$ / "
                           "Off: on string w \"000\""),
              std::string::npos);
}

TEST(Listing, MarkersOutsideTheOnCodesAreNotShown) {
    // A marker before the first byte, and one counted in the off codes beyond the on codes.
    const PrinterData data = Loaded("P\r\nF\r\nFirst=#,27\r\nLate=27 1,2,#\r\nNone=#\r\n");
    const std::string listing = ListingText(data);
    EXPECT_NE(listing.find("Number after 0th  On: 27 / Off: on string w 0"), std::string::npos);
    // Late has one on code, 27, and two off codes. Its marker stands at position 2, past the end
    // of the on codes, so the wording says 2nd but no # is printed after 27.
    EXPECT_NE(listing.find("Number after 2nd  On: 27 / Off: 1,2"), std::string::npos);
    EXPECT_NE(listing.find("Number after 0th  On: none / Off: on string w 0"), std::string::npos);
}

TEST(Listing, CentredSubheads) {
    // The field is 18 wide. Pitch leaves 13 spaces, and the odd one goes to the right: 6 before, 7
    // after. A single character is repeated across the field, and longer text is cut at 18.
    EXPECT_EQ(CentredSubhead("Pitch"), "      Pitch       ");
    EXPECT_EQ(CentredSubhead("X"), std::string(18, 'X'));
    EXPECT_EQ(CentredSubhead(""), std::string(18, ' '));
    EXPECT_EQ(CentredSubhead("AB"), "        AB        ");
    EXPECT_EQ(CentredSubhead("Twelve chars"), "   Twelve chars   ");
    EXPECT_EQ(CentredSubhead(std::string(20, 'z')), std::string(18, 'z'));
}

TEST(Listing, OfDataLoadedUpToAnError) {
    PrinterData data;
    // 300 does not fit a byte, so loading stops inside b. The 1 read before it is kept and listed,
    // and c is not reached.
    ASSERT_TRUE(LoadBytes(data, "P\r\nA\r\na=1\r\nB\r\nb=1,300\r\nc=3\r\n").has_value());
    EXPECT_EQ(ListingText(data), "Title: P\r\nCodes shown in decimal numbers.\r\n\r\n"
                                 "Category #1: A\r\n"
                                 "a            (A=)  Takes nothing     On: 1 / Off: none\r\n"
                                 "\r\nCategory #2: B\r\n"
                                 "b            (B=)  Takes nothing     On: 1 / Off: none\r\n");
}

class ListingFile : public PlatformTempDir {
  protected:
    void SetUp() override {
        PlatformTempDir::SetUp();
        // program is a global, so a MenuMode or ListingFiled left by an earlier test would change
        // the results here.
        program = ProgramState{};
    }
};

TEST_F(ListingFile, ReplacesKorvanLstAndMarksItFiled) {
    // The old file is longer than the new listing, so a write that did not truncate would leave a
    // tail of x and fail the comparison.
    Write("korvan.lst", std::string(5000, 'x'));
    const PrinterData data = Loaded("P\r\nF\r\nBold=27,69\r\n");
    ASSERT_FALSE(WriteListing(data).has_value());
    EXPECT_TRUE(program.ListingFiled);
    EXPECT_EQ(Read("korvan.lst"), ListingText(data));
}

TEST_F(ListingFile, CannotBeWritten) {
    std::filesystem::create_directory("korvan.lst");
    const std::optional<DataError> error = WriteListing(Loaded("P\r\nF\r\nBold=1\r\n"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fault, DataFault::ListingUnwritable);
    EXPECT_EQ(error->message, "Can't write " + toolkit::CurrentDir() + "\\KORVAN.LST");
    EXPECT_FALSE(program.ListingFiled);
}

int redraws = 0;
TEST_F(ListingFile, AFailureInTheMenuRedrawsTheMenuFirst) {
    std::filesystem::create_directory("korvan.lst");
    program.MenuMode = true;
    program.RedrawMenu = [] { ++redraws; };
    redraws = 0;
    EXPECT_TRUE(WriteListing(Loaded("P\r\nF\r\nBold=1\r\n")).has_value());
    EXPECT_EQ(redraws, 1);
    program.MenuMode = false;
    EXPECT_TRUE(WriteListing(Loaded("P\r\nF\r\nBold=1\r\n")).has_value());
    EXPECT_EQ(redraws, 1);
}

TEST_F(ListingFile, FiledBeforeTheErrorsThatWantIt) {
    const PrinterData data = Loaded("P\r\nF\r\nBold=1\r\n");
    // The bungled case has to come first: it checks that no file exists, and the oversize case
    // creates one. In both cases the caller gets its own message back.
    DataError bungled{DataFault::BungledNumber, "Bungled number in Bold"};
    EXPECT_EQ(FileListingBefore(data, bungled).message, "Bungled number in Bold");
    EXPECT_FALSE(std::filesystem::exists("korvan.lst"));
    DataError oversize{DataFault::OversizeNumber, "Oversize number (300) for Bold"};
    EXPECT_EQ(FileListingBefore(data, oversize).message, "Oversize number (300) for Bold");
    EXPECT_TRUE(std::filesystem::exists("korvan.lst"));
    EXPECT_TRUE(program.ListingFiled);
}

} // namespace
