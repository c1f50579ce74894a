// The built programs: Korvan, Vedrel, Tarnwick and Dobbrin hold the ColourBlock marker exactly
// once, Wendimar not at all. A program not built (yet) in this build folder is skipped.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unit/colour_block_scan.h"

namespace {

struct Program {
    const char* name;
    int markers;
};
constexpr Program Programs[] = {
    {"korvan", 1}, {"vedrel", 1}, {"tarnwick", 1}, {"dobbrin", 1}, {"wendimar", 0},
};

TEST(ColourBlockExecutables, EachHoldsTheMarkerTheRightNumberOfTimes) {
    const std::string marker = colour_block_test::MarkerFromPieces();
    int scanned = 0;
    for (const Program& program : Programs) {
        const auto path = colour_block_test::BinFolder() / program.name;
        if (!std::filesystem::exists(path)) continue;
        ++scanned;
        EXPECT_EQ(colour_block_test::CountInFile(path, marker), program.markers) << path;
    }
    // This test links no ColourBlock of its own.
    EXPECT_EQ(colour_block_test::CountInFile(colour_block_test::SelfImage(), marker), 0);
    if (scanned == 0) GTEST_SKIP() << "no program built in " << colour_block_test::BinFolder();
}

} // namespace
