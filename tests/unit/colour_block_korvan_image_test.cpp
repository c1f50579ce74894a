// Korvan's ColourBlock in an executable that links it (this test): the working fields, the
// monochrome set, the function-key labels, and the marker exactly once in the image.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unit/colour_block_scan.h"
#include "toolkit/colour_block.h"

namespace {

using namespace toolkit;

// Each test starts with Korvan's block installed; a test that changes a colour or label writes the
// initial value back itself at its end.
class KorvanColourBlockTest : public ::testing::Test {
  protected:
    void SetUp() override { UseKorvanColourBlock(); }
};

TEST_F(KorvanColourBlockTest, Layout) {
    ASSERT_TRUE(HasKorvanLayout());
    // 24 fixed bytes, then seven label slots of 16: a length byte and room for 15 characters.
    EXPECT_EQ(ColourBlockSize(), 24u + 7 * 16);
    EXPECT_EQ(ColourBlockMarker(), colour_block_test::MarkerFromPieces());
    const std::uint8_t expected[24] = {0,    0,    0,    0,    0, 0, 0, 0x02, 0x0E, 0x60, 0x70, 0,
                                       0x0B, 0x0E, 0x17, 0x70, 0, 0, 0, 0x07, 0x0F, 0x07, 0x70, 0};
    // Bytes 0 to 6 are skipped, so their zeros in expected are never compared.
    for (std::size_t i = 7; i < 24; ++i)
        EXPECT_EQ(ColourBlockByte(i), expected[i]) << i;
    const char* labels[] = {" F1 Help  ",     "F2 DOS   ",    "F3 Setup   ", "F5 Test   ",
                            "F7 Send File  ", "F9 To File  ", "<Esc> Quit "};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(FunctionKeyLabel(i), labels[i]);
        // Label 2 has 11 characters, so byte 24 + 32 = 56 must hold 11.
        EXPECT_EQ(ColourBlockByte(24 + 16 * i), std::string(labels[i]).size());
    }
    EXPECT_EQ(FunctionKeyLabel(7), "");
}

TEST_F(KorvanColourBlockTest, MonochromeSetIsTakenAndGivenBack) {
    SetColour(ScreenColour::Plain, 0x1E);
    TakeMonochromeSet();
    EXPECT_TRUE(MonochromeSetInForce());
    // 0 in the initial layout; the colours now current are those of bytes 19 to 22.
    EXPECT_EQ(ColourBlockByte(18), 7);
    EXPECT_EQ(ColourBytes(), std::string("\x07\x0F\x07\x70"));
    EXPECT_EQ(ColourBlockByte(12), 0x1E); // the configured set, saved
    GiveBackMonochromeSet();
    EXPECT_FALSE(MonochromeSetInForce());
    EXPECT_EQ(ColourBytes(), std::string("\x1E\x0E\x60\x70"));
    SetColour(ScreenColour::Plain, 0x02);
}

TEST_F(KorvanColourBlockTest, LabelsAreShortStringsOfUpTo15) {
    SetFunctionKeyLabel(4, "F7 Print File  ");
    EXPECT_EQ(FunctionKeyLabel(4), "F7 Print File  ");
    // Of these 20 characters 15 are kept, filling bytes 105 to 119; a sixteenth would land on
    // label 6's length at byte 120.
    SetFunctionKeyLabel(5, std::string("F9 \xF7\xF7>File  and more"));
    EXPECT_EQ(FunctionKeyLabel(5), std::string("F9 \xF7\xF7>File  and"));
    EXPECT_EQ(FunctionKeyLabel(6), "<Esc> Quit "); // the next label untouched
    SetFunctionKeyLabel(4, "F7 Send File  ");
    SetFunctionKeyLabel(5, "F9 To File  ");
}

TEST_F(KorvanColourBlockTest, MarkerOccursOnceInTheImage) {
    // The count reads the executable file on disk, so colours and labels changed in memory by
    // other tests do not affect it.
    const auto image = colour_block_test::SelfImage();
    EXPECT_EQ(colour_block_test::CountInFile(image, colour_block_test::MarkerFromPieces()), 1)
        << image;
}

} // namespace
