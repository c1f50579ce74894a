// Text memory: clipping at its end, unknown cells, window scrolls and what they tell the
// renderer, and whole-image copies with their known-cell masks.
#include <gtest/gtest.h>

#include <vector>

#include "platform/text_memory.h"

namespace {

using namespace platform;

class TextMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTextMemory(25); }
    static void Put(int row, int column, char c, std::uint8_t attr = 0x07) {
        const std::uint8_t cell[2] = {static_cast<std::uint8_t>(c), attr};
        StoreTextMemory(static_cast<std::size_t>(row) * 160 + 2 * column, cell, 2);
    }
    static char CharAt(int row, int column) {
        std::uint8_t cell[2];
        LoadTextMemory(static_cast<std::size_t>(row) * 160 + 2 * column, cell, 2);
        return static_cast<char>(cell[0]);
    }
    static bool Known(int row, int column) {
        return ViewTextMemory().known[row * 80 + column] != 0;
    }
};

TEST_F(TextMemoryTest, StoresClipAtTheEndAndReadsPastItAreBlank) {
    EXPECT_EQ(TextMemoryBytes(), 4000u);
    const std::vector<std::uint8_t> cells(20, 'x');
    StoreTextMemory(3990, cells.data(), cells.size());
    EXPECT_EQ(CharAt(24, 75), 'x');
    EXPECT_EQ(CharAt(24, 79), 'x');
    StoreTextMemory(4000, cells.data(), cells.size());
    StoreTextMemory(static_cast<std::size_t>(-2), cells.data(), cells.size());
    std::uint8_t out[6] = {1, 1, 1, 1, 1, 1};
    LoadTextMemory(3998, out, 6);
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(out[2], 0x20);
    EXPECT_EQ(out[3], 0x07);
    EXPECT_EQ(out[5], 0x07);
    LoadTextMemory(static_cast<std::size_t>(-1), out, 2);
    EXPECT_FALSE(Known(0, 0));

    const std::uint8_t attrOnly = 0x1E; // an odd offset: the attribute of one cell
    StoreTextMemory(2 * 5 + 1, &attrOnly, 1);
    EXPECT_TRUE(Known(0, 5));
    EXPECT_FALSE(Known(0, 6));
}

TEST_F(TextMemoryTest, ScrollsMoveCellsAndTellTheRenderer) {
    Put(10, 0, 'a');
    Put(11, 79, 'b');
    const std::uint64_t before = TextMemoryGeneration();
    ScrollTextWindowUp(0, 0, 24, 79, 1, 0x1E);
    ScrollTextWindowUp(0, 0, 24, 79, 2, 0x1E); // the same region again: merged
    EXPECT_NE(TextMemoryGeneration(), before);
    EXPECT_EQ(CharAt(7, 0), 'a');
    EXPECT_EQ(CharAt(8, 79), 'b');
    EXPECT_TRUE(Known(24, 0)); // the rows it left are blanks in the fill attribute
    EXPECT_FALSE(Known(5, 5)); // unknown cells move as unknown cells
    ASSERT_EQ(PendingTextScrolls().size(), 1u);
    EXPECT_EQ(PendingTextScrolls()[0], (TextScroll{0, 24, 3}));

    ScrollTextWindowUp(23, 0, 24, 79, 1, 0x07);
    ScrollTextWindowUp(5, 10, 8, 20, 1, 0x07); // part of a row: no terminal scroll for it
    ScrollTextWindowUp(0, 0, 24, 79, 0, 0x07); // 0 lines: a blank window, not a scroll
    ASSERT_EQ(PendingTextScrolls().size(), 2u);
    EXPECT_EQ(PendingTextScrolls()[1], (TextScroll{23, 24, 1}));
    EXPECT_TRUE(Known(3, 3));
    EXPECT_EQ(CharAt(7, 0), ' ');
    ClearPendingTextScrolls();
    EXPECT_TRUE(PendingTextScrolls().empty());

    ScrollTextWindowUp(-5, -5, 500, 500, 1, 0x07); // clipped to the screen
    ScrollTextWindowUp(30, 0, 40, 79, 1, 0x07);    // wholly outside: nothing
    EXPECT_EQ(PendingTextScrolls().size(), 1u);
    for (int i = 0; i < 200; ++i)
        ScrollTextWindowUp(i % 2, 0, 24, 79, 1, 0x07);
    EXPECT_FALSE(PendingTextScrollsComplete()); // too many to keep: the renderer redraws
}

TEST_F(TextMemoryTest, ImagesKeepUnknownCellsUnknown) {
    Put(2, 2, 'k');
    std::vector<std::uint8_t> image(4000), known(2000);
    SaveTextImage(image.data(), image.size(), known.data());
    EXPECT_EQ(known[2 * 80 + 2], 1);
    EXPECT_EQ(known[0], 0);
    EXPECT_EQ(image[0], 0x20);

    image[2 * (5 * 80 + 5)] = 'n'; // changed in the image: stored even where unknown
    RestoreTextImage(image.data(), image.size(), known.data());
    EXPECT_TRUE(Known(2, 2));
    EXPECT_TRUE(Known(5, 5));
    EXPECT_FALSE(Known(0, 0));

    RestoreTextImage(image.data(), image.size(), nullptr); // no mask: every cell
    EXPECT_TRUE(Known(0, 0));
    RestoreTextImage(image.data(), 100000, nullptr); // a longer image is cut to text memory
}

} // namespace
