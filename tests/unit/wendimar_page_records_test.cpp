// The page records: what goes in comes out, packed or not, and the heap is reckoned in chunks of
// full records whatever the host keeps.
#include "wendimar/page_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/memory.h"

using namespace wendimar;

namespace {

void ExpectSame(const PageRecord& got, const PageRecord& want, std::size_t index) {
    EXPECT_EQ(got.PageNumber, want.PageNumber) << "record " << index;
    EXPECT_EQ(got.Lines, want.Lines) << "record " << index;
    EXPECT_EQ(got.Width, want.Width) << "record " << index;
    EXPECT_EQ(got.Margin, want.Margin) << "record " << index;
}

} // namespace

TEST(PageRecords, EveryRecordComesBackAsItWent) {
    std::vector<PageRecord> kept;
    // Ordinary pages, then the ones that do not pack, across several chunks.
    for (std::uint64_t page = 1; page <= 150; ++page)
        kept.push_back({page, 60, 79, page % 9});
    kept.push_back({151, 70000, 80, 0});            // lines beyond 16 bits
    kept.push_back({152, 66, 1u << 20, 3});         // width beyond 16 bits
    kept.push_back({153, 66, 80, 400});             // margin beyond a byte
    kept.push_back({154, 66, 80, NoMargin});        // no margin
    kept.push_back({100000, 80, 80, 2});            // far after the chunk's first page
    kept.push_back({5, 80, 80, 2});                 // before it
    kept.push_back({1ull << 40, 1ull << 33, 9, 1}); // everything large
    for (std::uint64_t page = 200; page < 330; page += 7)
        kept.push_back({page, 67, 12, 0});

    PageRecords records;
    for (const PageRecord& r : kept)
        ASSERT_TRUE(records.Append(r));
    ASSERT_EQ(records.Size(), kept.size());
    EXPECT_FALSE(records.Shortened());
    for (std::size_t i = 0; i < kept.size(); ++i)
        ExpectSame(records[i], kept[i], i);
    records.Clear();
    EXPECT_TRUE(records.Empty());
}

TEST(PageRecords, TheHeapIsReckonedInChunksOfFullRecords) {
    const std::size_t chunkBytes = 64 * sizeof(PageRecord);
    const std::size_t before = platform::LargestFreeBlock();
    {
        PageRecords records;
        ASSERT_TRUE(records.Append({1, 60, 79, 0}));
        EXPECT_EQ(before - platform::LargestFreeBlock(), chunkBytes);
        for (std::uint64_t page = 2; page <= 65; ++page)
            ASSERT_TRUE(records.Append({page, 60, 79, 0}));
        EXPECT_EQ(before - platform::LargestFreeBlock(), 2 * chunkBytes);
    }
    EXPECT_EQ(platform::LargestFreeBlock(), before);
}
