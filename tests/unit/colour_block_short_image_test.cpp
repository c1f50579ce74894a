// The short ColourBlock in an executable that links it (this test): its layout, and the marker
// exactly once in the image.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unit/colour_block_scan.h"
#include "toolkit/colour_block.h"

namespace {

using namespace toolkit;

TEST(ShortColourBlock, LayoutAndInitialColours) {
    EXPECT_EQ(ColourBlockMarker(), ""); // none installed yet: the stand-in has no marker
    EXPECT_EQ(PlainAttr(), 0x02);
    UseShortColourBlock();
    ASSERT_TRUE(ColourBlockInstalled());
    EXPECT_FALSE(HasKorvanLayout());
    EXPECT_EQ(ColourBlockSize(), 11u);
    EXPECT_EQ(ColourBlockMarker(), colour_block_test::MarkerFromPieces());
    EXPECT_EQ(ColourBytes(), std::string("\x02\x0E\x60\x70"));
    EXPECT_EQ(ColourBlockByte(9), 0x60);
    EXPECT_EQ(ColourBlockByte(11), 0);

    SetColour(ScreenColour::Reversed, 0xF0);
    EXPECT_EQ(ReversedAttr(), 0xF0);
    EXPECT_EQ(ColourBlockByte(10), 0xF0);
    TakeMonochromeSet(); // Korvan's layout only: nothing happens
    EXPECT_FALSE(MonochromeSetInForce());
    EXPECT_EQ(FunctionKeyLabel(0), "");
    SetColour(ScreenColour::Reversed, 0x70);
}

TEST(ShortColourBlock, MarkerOccursOnceInTheImage) {
    UseShortColourBlock();
    const auto image = colour_block_test::SelfImage();
    ASSERT_TRUE(std::filesystem::exists(image));
    EXPECT_EQ(colour_block_test::CountInFile(image, colour_block_test::MarkerFromPieces()), 1)
        << image;
    // The colours follow the marker in the file, where Korvan rewrites them.
    EXPECT_EQ(colour_block_test::CountInFile(image, colour_block_test::MarkerFromPieces() +
                                                        std::string("\x02\x0E\x60\x70")),
              1);
}

} // namespace
