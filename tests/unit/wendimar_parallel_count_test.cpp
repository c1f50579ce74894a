// A file counted in parts on several threads: the same count as one engine reading it in order,
// for every size of part and number of threads; a stop at a line feed and a file shorter than
// its size said leave the engine where reading on in order finds the rest.
#include "tests/unit/platform_temp_dir.h"
#include "tests/unit/wendimar_reference_count.h"
#include "tests/unit/wendimar_test_texts.h"
#include "wendimar/parallel_count.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace wendimar;
using reference::StopAtLineFeed;

namespace {

class ParallelCountTest : public PlatformTempDir {
  protected:
    platform::DosFile Open(const std::string& bytes) {
        const std::string path = Write("count.txt", bytes);
        platform::Result<platform::DosFile> file =
            platform::OpenHostFile("COUNT.TXT", path, platform::OpenMode::ReadOnly, 1);
        EXPECT_TRUE(file);
        return file ? std::move(*file) : platform::DosFile{};
    }
};

void ExpectCountOf(const std::string& bytes, const CountEngine& engine, const PageRecords& records,
                   const RunState& options) {
    reference::ReferenceCount reference(options, 0);
    (void)reference.Feed(bytes);
    std::vector<PageRecord> expected;
    EXPECT_EQ(reference::FirstDifference(engine.State(), reference.Finish(expected)), "");
    EXPECT_EQ(reference::FirstRecordDifference(records, expected), "");
}

// What the parts left uncounted, read on in order as the program does.
void FeedTheRest(const std::string& bytes, CountEngine& engine) {
    const std::size_t at = engine.BytesSeen();
    ASSERT_TRUE(
        engine.Feed(reinterpret_cast<const unsigned char*>(bytes.data()) + at, bytes.size() - at));
}

} // namespace

TEST_F(ParallelCountTest, PartsOnThreadsCountAsOneEngineInOrder) {
    std::mt19937 random(29);
    const std::string text = test_texts::ShapedText(random, 1000);
    platform::DosFile file = Open(text);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    for (const std::uint64_t partBytes : {13, 100, 4096, 20011})
        for (const std::size_t threads : {2, 5, 16})
            for (const std::size_t first : {0, 1000}) { // bytes the engine counted already
                SCOPED_TRACE("parts of " + std::to_string(partBytes) + ", " +
                             std::to_string(threads) + " threads, from " + std::to_string(first));
                RunState options;
                options.Verbose = true;
                options.LinesPerPage = 20;
                PageRecords records;
                CountEngine engine(options, records);
                ASSERT_TRUE(engine.Feed(data, first));
                int joins = 0;
                const PartsEnd end = CountInParts(file, text.size(), options, engine,
                                                  [&] { ++joins; }, {partBytes, threads, 0});
                EXPECT_EQ(end, PartsEnd::Counted);
                EXPECT_EQ(engine.BytesSeen(), text.size());
                EXPECT_EQ(static_cast<std::uint64_t>(joins),
                          (text.size() - first + partBytes - 1) / partBytes);
                (void)engine.Finish();
                ExpectCountOf(text, engine, records, options);
            }
}

TEST_F(ParallelCountTest, ASmallFileIsLeftToTheEngine) {
    platform::DosFile file = Open("a\nb\n");
    RunState options;
    PageRecords records;
    CountEngine engine(options, records);
    EXPECT_EQ(CountInParts(file, 4, options, engine, [] {}, {1, 4, 5}), PartsEnd::Counted);
    EXPECT_EQ(engine.BytesSeen(), 0u);
}

TEST_F(ParallelCountTest, AStopAtALineFeedLeavesTheCountUpToIt) {
    std::mt19937 random(31);
    const std::string text = test_texts::ShapedText(random, 2000);
    platform::DosFile file = Open(text);
    RunState options;
    PageRecords records;
    StopAtLineFeed poll(5);
    CountEngine engine(options, records, &poll);
    EXPECT_EQ(CountInParts(file, text.size(), options, engine, [] {}, {500, 4, 0}),
              PartsEnd::Stopped);
    const std::size_t at = engine.BytesSeen();
    ASSERT_LT(at, text.size());
    EXPECT_EQ(text[at], '\n');
    reference::ReferenceCount reference(options, 0);
    (void)reference.Feed(text.substr(0, at));
    EXPECT_EQ(reference::FirstDifference(engine.State(), reference.State()), "");
}

TEST_F(ParallelCountTest, AFileShorterThanItsSizeSaidIsReadOnInOrder) {
    std::mt19937 random(37);
    const std::string text = test_texts::ShapedText(random, 1500);
    platform::DosFile file = Open(text);
    RunState options;
    PageRecords records;
    CountEngine engine(options, records);
    EXPECT_EQ(CountInParts(file, text.size() + 3000, options, engine, [] {}, {1000, 3, 0}),
              PartsEnd::Counted);
    EXPECT_LE(engine.BytesSeen(), text.size());
    EXPECT_EQ(engine.BytesSeen() % 1000, 0u); // before the first part it could not read whole
    FeedTheRest(text, engine);
    (void)engine.Finish();
    ExpectCountOf(text, engine, records, options);
}
