// The chunked scan of the counting engine against a plain byte-by-byte statement of the same
// rules, over generated and random texts, block sizes, tab widths and page lengths; and the
// chunk masks and the lists of control bytes against a byte-by-byte test.
#include "tests/unit/wendimar_reference_count.h"
#include "tests/unit/wendimar_test_texts.h"
#include "wendimar/chunk_mask.h"
#include "wendimar/control_list.h"
#include "wendimar/count_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace wendimar;
using reference::ReferenceCount;
using reference::StopAtLineFeed;
using test_texts::RandomBytes;
using test_texts::ShapedText;

namespace {

void ExpectSameState(const ScanState& a, const ScanState& b) {
    EXPECT_EQ(reference::FirstDifference(a, b), "");
}

// Counts bytes with the engine in blocks of the given size and with the reference, and
// compares everything the report is made from, at the end and after the stop, if any.
void ExpectSameCountOnce(const std::string& bytes, const RunState& options, std::size_t block,
                         std::uint64_t stopAtLineFeed) {
    SCOPED_TRACE("block " + std::to_string(block) + ", tabs " + std::to_string(options.TabWidth) +
                 ", page " + std::to_string(options.LinesPerPage) + ", stop " +
                 std::to_string(stopAtLineFeed) + ", " + std::to_string(bytes.size()) + " bytes");
    PageRecords records;
    StopAtLineFeed poll(stopAtLineFeed);
    CountEngine engine(options, records, stopAtLineFeed > 0 ? &poll : nullptr);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    bool ran = true;
    for (std::size_t at = 0; at < bytes.size() && ran; at += block)
        ran = engine.Feed(data + at, std::min(block, bytes.size() - at));

    ReferenceCount reference(options, stopAtLineFeed);
    const bool referenceRan = reference.Feed(bytes);
    ASSERT_EQ(ran, referenceRan);
    EXPECT_EQ(engine.BytesSeen(), reference.Position());
    if (!ran) {
        ExpectSameState(engine.State(), reference.State());
        return;
    }
    const FileCount count = engine.Finish();

    std::vector<PageRecord> expectedRecords;
    const ScanState s = reference.Finish(expectedRecords);
    const std::uint64_t lines = std::max<std::uint64_t>(options.LinesPerPage, 1);
    ExpectSameState(engine.State(), s);
    EXPECT_EQ(engine.State().NonEmpty, s.NonEmpty);
    if (s.OverSize) {
        EXPECT_EQ(count.PageText,
                  RangeOfEstimates(s.FFCount, s.Pages, s.LineCount / lines + 1).PageText);
    } else {
        EXPECT_EQ(count.PageCount, s.Pages);
    }
    EXPECT_EQ(reference::FirstRecordDifference(records, expectedRecords), "");
}

// The same with the control bytes listed per piece, where the processor can, and walked chunk
// by chunk.
void ExpectSameCount(const std::string& bytes, const RunState& options, std::size_t block,
                     std::uint64_t stopAtLineFeed = 0) {
    for (const bool lists : {true, false}) {
        SCOPED_TRACE(lists ? "control lists" : "chunk walk");
        AllowControlLists(lists);
        ExpectSameCountOnce(bytes, options, block, stopAtLineFeed);
    }
    AllowControlLists(true);
}

// 63, 64 and 65 lie around the chunk size, 1 makes each byte a Feed of its own, and the last is
// larger than any text here, which then goes in whole.
const std::vector<std::size_t> Blocks = {1, 7, 63, 64, 65, 1000, 32767, 1 << 20};

} // namespace

TEST(ChunkScan, ShapedTextsCountAsByteByByte) {
    std::mt19937 random(11);
    for (int round = 0; round < 12; ++round) {
        const std::string text = ShapedText(random, 50 + static_cast<std::size_t>(round) * 40);
        RunState options;
        // One tab width for each of the 12 rounds; more rounds need more entries, as the index is
        // not checked.
        options.TabWidth = std::vector<std::uint64_t>{
            8, 1, 2, 3, 4, 5, 7, 16, 20, 8, 6, 8}[static_cast<std::size_t>(round)];
        options.LinesPerPage = 1 + static_cast<std::uint64_t>(round) * 9;
        options.Verbose = round % 2 == 0;
        for (const std::size_t block : Blocks)
            ExpectSameCount(text, options, block);
    }
}

TEST(ChunkScan, RandomBytesCountAsByteByByte) {
    std::mt19937 random(5);
    // The explicit lengths matter: the first alphabet holds a NUL, where a plain conversion would
    // end. Its literal is split before "aZ" because the "a" would otherwise be read as another hex
    // digit of \xff.
    const std::vector<std::string> alphabets = {
        std::string("\n\r\f\t\b\x1a \x1b\x1f\x01\x00\x80\xff"
                    "aZ",
                    15),
        "\r\n\r\n\f ab",
        std::string("\t \n\x1a\x1a", 5),
        std::string("abc\n", 4),
    };
    for (const std::string& alphabet : alphabets) {
        for (int round = 0; round < 8; ++round) {
            const std::string bytes =
                RandomBytes(random, 1 + static_cast<std::size_t>(random() % 3000), alphabet);
            RunState options;
            options.TabWidth = 1 + random() % 12;
            options.LinesPerPage = 1 + random() % 70;
            options.Verbose = (random() & 1) != 0;
            for (const std::size_t block : Blocks)
                ExpectSameCount(bytes, options, block);
        }
    }
}

TEST(ChunkScan, TextsAtChunkBordersCountAsByteByByte) {
    // Every special byte at every place around the 64-byte borders, after text and after blanks.
    for (const char special : std::string("\n\r\f\t\b\x1a\x1b\x05\x80", 9)) {
        // These places run from 8 bytes before the border at 64 to 7 bytes past the one at 128.
        for (std::size_t at = 56; at < 136; ++at) {
            for (const char filler : {'x', ' '}) {
                std::string bytes(200, filler);
                bytes[at] = special;
                // A line feed ahead of the special byte, so that it does not fall on the first
                // line; at / 2 is always smaller than at, so the two never collide.
                bytes[at / 2] = '\n';
                RunState options;
                ExpectSameCount(bytes, options, 1 << 20);
                ExpectSameCount(bytes, options, 64);
                // Blocks of 61 end inside a chunk and shift the later ones against the text,
                // unlike blocks of 64.
                ExpectSameCount(bytes, options, 61);
            }
        }
    }
}

TEST(ChunkScan, LongLeadingBlanksCountAsByteByByte) {
    // Line-start blanks (with a tab among them or not) that run over several chunks and over
    // the 4 KB borders of the walk, starting just before or after one.
    for (const std::size_t start : {4000, 4090, 4096, 4097, 8100})
        for (const std::size_t blanks : {1, 63, 64, 65, 300, 4095, 5000})
            for (const bool tab : {false, true}) {
                // A page of its own, so that its margin shows in its record.
                std::string bytes(start - 2, 'a');
                bytes += "\n\f";
                bytes.append(blanks, ' ');
                if (tab) bytes[start + blanks / 2] = '\t';
                bytes += "x\r\n";
                RunState options;
                options.TabWidth = tab ? 5 : 8;
                options.Verbose = true;
                for (const std::size_t block :
                     {std::size_t{1} << 20, std::size_t{4096}, std::size_t{61}})
                    ExpectSameCount(bytes, options, block);
            }
}

TEST(ChunkScan, StopAtALineFeedCountsAsByteByByte) {
    // Counted up to the stopping line feed, high bytes after it not seen.
    std::mt19937 random(3);
    const std::string text = ShapedText(random, 300) + "\x90\n";
    RunState options;
    // A line that ends in a bare CR brings no line feed, so a high stop may lie past the last one.
    // Both sides then run to the end, and ExpectSameCount compares the finished counts instead.
    for (const std::uint64_t stop : {1, 2, 31, 32, 150, 298})
        for (const std::size_t block : {std::size_t{1}, std::size_t{64}, std::size_t{1} << 20})
            ExpectSameCount(text, options, block, stop);
}

TEST(ChunkMask, BitsMatchEachByte) {
    std::mt19937 random(9);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        unsigned char chunk[ChunkBytes];
        for (unsigned char& c : chunk)
            c = static_cast<unsigned char>(round < 256 ? (round + (&c - chunk)) % 256
                                                       : byte(random));
        if (round % 3 == 0)
            for (unsigned char& c : chunk)
                c &= 0x7F;
        ChunkMask expected;
        for (std::size_t i = 0; i < ChunkBytes; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            if (chunk[i] < PlainFloor) expected.Special |= bit;
            if (chunk[i] == ' ') expected.Blanks |= bit;
            if (chunk[i] >= 0x80) expected.HighBits = true;
        }
        for (const ChunkMask& got : {MaskOfChunk(chunk), MaskOfChunkPortable(chunk)}) {
            EXPECT_EQ(got.Special, expected.Special);
            EXPECT_EQ(got.Blanks, expected.Blanks);
            EXPECT_EQ(got.HighBits, expected.HighBits);
        }
        const std::size_t part = static_cast<std::size_t>(round) % ChunkBytes;
        const ChunkMask cut = MaskOfPartChunk(chunk, part);
        const std::uint64_t inside = (std::uint64_t{1} << part) - 1;
        EXPECT_EQ(cut.Special, expected.Special & inside);
        EXPECT_EQ(cut.Blanks, expected.Blanks & inside);
        bool high = false;
        for (std::size_t i = 0; i < part; ++i)
            high |= chunk[i] >= 0x80;
        EXPECT_EQ(cut.HighBits, high);
    }
}

TEST(ControlList, PlacesAndBitsMatchEachByte) {
    if (!ControlListsOn()) GTEST_SKIP() << "this processor has no AVX-512 VBMI2: no lists to test";
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255), rare(0, 40);
    // Pieces of every length around chunk borders, with few and with many control bytes (up to
    // all of them, which fills the list to its last place).
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{1}, std::size_t{31}, std::size_t{32}, std::size_t{63},
          std::size_t{64}, std::size_t{65}, std::size_t{1000}, PieceChunks * ChunkBytes})
        for (const int density : {0, 1, 10, 41}) {
            SCOPED_TRACE(std::to_string(length) + " bytes, density " + std::to_string(density));
            std::vector<unsigned char> piece(length + 64, 0x09); // control bytes past the end
            for (std::size_t i = 0; i < length; ++i) {
                const int b = byte(random);
                piece[i] = static_cast<unsigned char>(rare(random) < density ? b % PlainFloor
                                                      : b < 128              ? 0x20 + b % 96
                                                                             : b);
            }
            std::vector<std::uint16_t> expectedPlaces;
            std::vector<std::uint64_t> expectedTexts((length + ChunkBytes - 1) / ChunkBytes,
                                                     ~std::uint64_t{0});
            bool expectedHigh = false;
            for (std::size_t i = 0; i < length; ++i) {
                if (piece[i] < PlainFloor) expectedPlaces.push_back(static_cast<std::uint16_t>(i));
                if (piece[i] < PlainFloor || piece[i] == ' ')
                    expectedTexts[i / ChunkBytes] &= ~(std::uint64_t{1} << (i % ChunkBytes));
                expectedHigh |= piece[i] >= 0x80;
            }
            std::vector<std::uint16_t> places(ControlListRoom);
            std::vector<std::uint64_t> texts(PieceChunks);
            bool high = !expectedHigh;
            const std::size_t count =
                ListControlBytes(piece.data(), length, texts.data(), places.data(), high);
            places.resize(count);
            texts.resize(expectedTexts.size());
            EXPECT_EQ(places, expectedPlaces);
            EXPECT_EQ(texts, expectedTexts);
            EXPECT_EQ(high, expectedHigh);
        }
}
