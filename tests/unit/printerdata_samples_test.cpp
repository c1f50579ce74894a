// The bundled printer-data files load cleanly, hold what their comments promise, and list
// without a duplicate-key warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "printerdata/listing.h"
#include "printerdata_test_support.h"

using namespace printerdata;

namespace {

// Loads the real sample files through the same in-memory loader as the other tests and checks
// selected entries by key. Sample reads a file's bytes, LoadBytes parses them, ExpectWellFormed
// checks what the Epson and LaserJet data have in common, and Find fetches single instructions for
// the exact codes. The last test goes the other way, taking the keys used in a letter and looking
// each one up in the data.
std::string Sample(const std::string& name) {
    // Three parent steps lead from this source file through tests/unit and tests to the project
    // root, so moving the file to another depth breaks the path.
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "samples" /
        name;
    // Binary mode keeps the line ends exactly as stored.
    std::ifstream in(path, std::ios::binary);
    // An ASSERT macro cannot be used in a function that returns a value, so a missing file is
    // recorded as a failure and an empty string is returned.
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the first match in category order, or null when no entry has the key. The pointer refers
// into data, so it must not outlive it or a reload.
const Instruction* Find(const PrinterData& data, std::string_view key) {
    for (int c = data.FirstCategory; c <= data.LastCategory; ++c)
        for (int r = 1; r <= data.CategoryNo(c).Count; ++r)
            if (data.Item(r, c).Key == key) return &data.Item(r, c);
    return nullptr;
}

void ExpectWellFormed(const PrinterData& data) {
    EXPECT_EQ(data.LoadedCategories, 4);
    EXPECT_EQ(data.FirstCategory, 1);
    EXPECT_EQ(data.LastCategory, 4);
    const std::string listing = ListingText(data);
    EXPECT_EQ(listing.find("WARNING"), std::string::npos) << listing;
    int subheads = 0;
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= data.CategoryNo(c).Count; ++r) subheads += IsSubhead(data.Item(r, c));
    EXPECT_GE(subheads, 2);
    // ASSERT_NE guards the dereference on the next line. It leaves only this helper, and the
    // calling test carries on.
    ASSERT_NE(Find(data, "IN"), nullptr);
    EXPECT_EQ(Find(data, "IN")->OnCodes, InitSignal);
    ASSERT_NE(Find(data, "OW"), nullptr);
    EXPECT_EQ(Find(data, "OW")->Kind, ParamKind::TakesFromKbd);
}

TEST(Samples, Epson) {
    PrinterData data;
    ASSERT_FALSE(printerdata_test::LoadBytes(data, Sample("epson.dat")).has_value());
    EXPECT_EQ(data.PrinterName, "Epson ESC/P");
    EXPECT_FALSE(data.CharMode);
    ExpectWellFormed(data);
    // Written as two hex escapes because "\x1BE" would be read as one escape, E being a hex digit
    // too.
    EXPECT_EQ(Find(data, "BO")->OnCodes, "\x1B\x45");
    EXPECT_EQ(Find(data, "BO")->OffCodes, "\x1B\x46");
    EXPECT_EQ(Find(data, "CO")->OnCodes, "\x0F");
    EXPECT_EQ(Find(data, "EI")->OnCodes, "\x1B\x30");
    EXPECT_EQ(Find(data, "SI")->OnCodes, "\x1B\x32");
    EXPECT_EQ(Find(data, "LE")->Kind, ParamKind::Number);
    EXPECT_EQ(Find(data, "LE")->ParamPos, 2);
    EXPECT_EQ(Find(data, "HE")->Kind, ParamKind::Chrs);
    EXPECT_EQ(Find(data, "HE")->ParamSize, 8);
    // The two files must stay identical byte for byte, so an edit to one has to be made in the
    // other.
    EXPECT_EQ(Sample("korvan.dat"), Sample("epson.dat"));
}

TEST(Samples, LaserJet) {
    PrinterData data;
    ASSERT_FALSE(printerdata_test::LoadBytes(data, Sample("laserjet.dat")).has_value());
    EXPECT_EQ(data.PrinterName, "HP LaserJet");
    EXPECT_TRUE(data.CharMode);
    ExpectWellFormed(data);
    EXPECT_EQ(Find(data, "BO")->OnCodes, "\x1B(s3B");
    EXPECT_EQ(Find(data, "UN")->OffCodes, "\x1B&d@");
    EXPECT_EQ(Find(data, "EI")->OnCodes, "\x1B&l8D");
    EXPECT_EQ(Find(data, "LE")->OnCodes, "\x1B&aL");
    EXPECT_EQ(Find(data, "LE")->Kind, ParamKind::Chrs);
    // Position 3 lies after the bytes Esc, "&" and "a", so the parameter belongs between "a" and
    // the final "L".
    EXPECT_EQ(Find(data, "LE")->ParamPos, 3);
    EXPECT_EQ(Find(data, "LE")->ParamSize, 3);
    EXPECT_EQ(Find(data, "GL")->Kind, ParamKind::Number);
    EXPECT_EQ(Find(data, "EJ")->OnCodes, "\x0C");
}

TEST(Samples, LetterUsesOnlyKeysOfTheDefaultData) {
    PrinterData data;
    ASSERT_FALSE(printerdata_test::LoadBytes(data, Sample("korvan.dat")).has_value());
    const std::string letter = Sample("letter.txt");
    int markers = 0;
    for (std::size_t at = letter.find('\\'); at != std::string::npos;
         at = letter.find('\\', at + 1)) {
        // A doubled backslash is not a marker. Stepping over its second half keeps that one from
        // being taken as the start of a marker.
        if (letter[at + 1] == '\\') {
            ++at;
            continue;
        }
        if (letter[at + 1] != '+' && letter[at + 1] != '-') continue;
        // In "\+BO" the key is the two characters after the sign, so BO is looked up. A marker cut
        // off at the end of the text gives a shorter key.
        EXPECT_NE(Find(data, letter.substr(at + 2, 2)), nullptr) << letter.substr(at, 4);
        ++markers;
    }
    // Without a minimum count, an empty letter or a scan that finds nothing would pass.
    EXPECT_GT(markers, 20);
}

} // namespace
