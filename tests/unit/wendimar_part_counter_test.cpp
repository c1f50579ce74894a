// Counting a file in parts, each apart from the bytes before it, and joining them in order
// gives the count of the whole file byte by byte: every field of the state, the page count and
// every page record, for parts of every size around lines, pages and chunk borders.
#include "tests/unit/wendimar_parts_in_memory.h"
#include "tests/unit/wendimar_reference_count.h"
#include "tests/unit/wendimar_test_texts.h"
#include "wendimar/part_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace wendimar;

namespace {

void ExpectSameAsByteByByte(const std::string& bytes, const RunState& options,
                            std::size_t partBytes, std::size_t block = 1 << 20) {
    SCOPED_TRACE("parts of " + std::to_string(partBytes) + ", blocks of " + std::to_string(block) +
                 ", tabs " + std::to_string(options.TabWidth) + ", page " +
                 std::to_string(options.LinesPerPage) + ", " + std::to_string(bytes.size()) +
                 " bytes");
    PageRecords records;
    CountEngine engine(options, records);
    ASSERT_TRUE(reference::CountInMemoryParts(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              bytes.size(), options, partBytes, block, engine));
    const FileCount count = engine.Finish();

    reference::ReferenceCount reference(options, 0);
    (void)reference.Feed(bytes);
    std::vector<PageRecord> expectedRecords;
    const ScanState expected = reference.Finish(expectedRecords);
    EXPECT_EQ(reference::FirstDifference(engine.State(), expected), "");
    EXPECT_EQ(engine.State().NonEmpty, expected.NonEmpty);
    if (!expected.OverSize) {
        EXPECT_EQ(count.PageCount, expected.Pages);
    }
    EXPECT_EQ(reference::FirstRecordDifference(records, expectedRecords), "");
}

} // namespace

TEST(PartCounter, ShapedTextsInPartsCountAsWhole) {
    std::mt19937 random(17);
    for (int round = 0; round < 8; ++round) {
        const std::string text = test_texts::ShapedText(random, 200);
        RunState options;
        options.TabWidth = 1 + random() % 9;
        options.LinesPerPage = 1 + random() % 40;
        options.Verbose = round % 2 == 0;
        for (const std::size_t partBytes : {1, 2, 3, 17, 64, 100, 999, 5000})
            ExpectSameAsByteByByte(text, options, partBytes);
        ExpectSameAsByteByByte(text, options, 333, 7);
    }
}

TEST(PartCounter, RandomBytesInPartsCountAsWhole) {
    // Dense line ends, lone CRs, form feeds at part starts, ^Z at a part's end, and backspaces
    // and tabs at line starts: the bytes where a part's count meets the one before.
    std::mt19937 random(23);
    const std::vector<std::string> alphabets = {
        std::string("\n\r\f\t\b\x1a \x1b\x80"
                    "a",
                    10),
        "\r\n\f\f a",
        std::string("\r\r\n \t\b\x1a", 7),
    };
    for (const std::string& alphabet : alphabets)
        for (int round = 0; round < 10; ++round) {
            const std::string bytes =
                test_texts::RandomBytes(random, 1 + random() % 1500, alphabet);
            RunState options;
            options.TabWidth = 1 + random() % 9;
            options.LinesPerPage = 1 + random() % 10;
            options.Verbose = (random() & 1) != 0;
            for (const std::size_t partBytes : {1, 2, 5, 31, 200})
                ExpectSameAsByteByByte(bytes, options, partBytes);
        }
}

TEST(PartCounter, APageLongerThanAPartCountsAsWhole) {
    // Over-size pages that run over several parts, with and without every page recorded.
    std::string text;
    for (int page = 0; page < 6; ++page) {
        for (int line = 0; line < 30 + page * 25; ++line)
            text += std::string(static_cast<std::size_t>(line % 7), ' ') + "text\tline\r\n";
        text += '\f';
    }
    text += "tail";
    for (const bool verbose : {false, true}) {
        RunState options;
        options.LinesPerPage = 20;
        options.Verbose = verbose;
        for (const std::size_t partBytes : {10, 100, 1000})
            ExpectSameAsByteByByte(text, options, partBytes);
    }
}

TEST(PartCounter, APartWithoutALineFeedIsNotJoinable) {
    RunState options;
    PartCounter part(options, 40);
    const std::string bytes = "no line end\r here\f";
    part.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_FALSE(part.Joinable());
    EXPECT_EQ(part.HeadEnd(), 40 + bytes.size());
}

TEST(PartCounter, APartWithTooManyRecordsIsNotJoinable) {
    // Every page recorded, more than a part keeps: the bytes are then counted in order.
    RunState options;
    options.Verbose = true;
    PartCounter part(options, 0);
    const std::string bytes = "\n" + std::string(PartRecords::Limit + 2, '\f');
    part.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_FALSE(part.Joinable());
    ExpectSameAsByteByByte(bytes, options, bytes.size());
}
