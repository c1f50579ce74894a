/*
 * Reads texts through ReadTextLine and compares the outcome of every call, that is the line, the
 * atEnd flag and the piece mark, with a list written out by hand. ReadAll opens a text in memory
 * with a chosen buffer size and ReadEach reads it to its end; Filler puts whole lines in front so
 * that a case falls across refills. The later tests call the reader directly for its limits,
 * errors and files on disk. The reader keeps one shared state, seen through TextBufferState, so a
 * source must be closed before the next open can succeed.
 */
#include "toolkit/textreader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/memory.h"

using namespace toolkit;
using P = LinePiece;

namespace {

// What one call left behind. The piece is the value after the call, which is also what the next
// call gets as its input.
struct Read {
    std::string line;
    bool atEnd;
    LinePiece piece;
    bool operator==(const Read&) const = default;
};

// Lets a failed comparison show control characters: "a\r" prints as a\xd with the size 2 behind
// it. The size settles where a hex code, which has no fixed width, runs into the text.
std::ostream& operator<<(std::ostream& os, const Read& r) {
    os << "{\"";
    // The unsigned type matters: as a negative char, a byte above 127 would print as a long run of
    // hex f digits.
    for (unsigned char c : r.line) {
        if (c < 32 || c > 126) {
            os << "\\x" << std::hex << int(c) << std::dec;
        } else {
            os << c;
        }
    }
    return os << "\" (" << r.line.size() << "), " << (r.atEnd ? "end" : "more") << ", "
              << int(r.piece) << "}";
}

constexpr std::int64_t WholeFile = 0;

// A reserve that leaves exactly `bytes` of the heap for the buffer.
std::int32_t ReserveLeaving(std::int64_t bytes) {
    // The free block is measured at the time of the call, and an open buffer makes it smaller.
    // Call this with no source open, in the same statement as the open it is meant for.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(platform::LargestFreeBlock()) -
                                     bytes);
}

// How the caller holds the line: each form of ReadTextLine must give the same reads.
enum class Holder { String, Fixed, View };
constexpr Holder Holders[] = {Holder::String, Holder::Fixed, Holder::View};

// Line is the caller's type for holding a line, and it picks the overload of ReadTextLine. Both
// atEnd and piece live outside the loop because each call carries on from the piece the last one
// left.
template <typename Line>
std::vector<Read> ReadEach(std::string_view text, std::uint16_t maxLen, LinePiece piece) {
    std::vector<Read> reads;
    bool atEnd = false;
    Line line{};
    // A reader that never reports the end stops after text.size() + 2 reads, 5 for "abc", so the
    // test fails on the comparison instead of hanging.
    while (!atEnd && reads.size() <= text.size() + 1) {
        EXPECT_TRUE(ReadTextLine(line, atEnd, piece, maxLen).Ok());
        // TextLine gives its text through View(), the other two convert to a string directly. Each
        // read is copied, so the list stays good after the source is closed.
        if constexpr (std::is_same_v<Line, TextLine>) {
            reads.push_back({std::string(line.View()), atEnd, piece});
        } else {
            reads.push_back({std::string(line), atEnd, piece});
        }
    }
    return reads;
}

// Every read of text until atEnd, with a buffer of bufSize bytes (WholeFile: as large as allowed).
std::vector<Read> ReadAll(std::string_view text, std::uint16_t maxLen, std::int64_t bufSize,
                          LinePiece piece = P::WholeLine, Holder holder = Holder::String) {
    MemoryText memory{text};
    const std::int32_t reserve = bufSize == WholeFile ? 0 : ReserveLeaving(bufSize);
    EXPECT_TRUE(OpenTextSource(MemorySource(memory), reserve));
    if (bufSize != WholeFile) {
        // The buffer is never larger than the text: 512 bytes asked for a text of 300 give 300.
        EXPECT_EQ(TextBufferState().bufSize, std::min<std::int64_t>(bufSize, text.size()));
    }
    std::vector<Read> reads;
    switch (holder) {
    case Holder::String:
        reads = ReadEach<std::string>(text, maxLen, piece);
        break;
    case Holder::Fixed:
        reads = ReadEach<TextLine>(text, maxLen, piece);
        break;
    case Holder::View:
        reads = ReadEach<std::string_view>(text, maxLen, piece);
        break;
    }
    // Needed before the next ReadAll, whose open would be refused while this source is still open.
    CloseTextSource();
    return reads;
}

std::string X(std::size_t n) {
    return std::string(n, 'x');
}

// One text and the reads it must give when the first call gets WholeLine as its piece. The maxLen
// is passed to the reader unchanged, so 0 and 300 test the reader's own limits of 1 and 255.
struct Case {
    const char* name;
    std::string text;
    std::vector<Read> expected;
    std::uint16_t maxLen = 250;
    bool atFileStart = false; // the outcome depends on nothing coming before
};

// The line end counts towards the maximum, except that a CR in the last place takes its LF along.
// With a maximum of 3, "abcdef\n" gives "abc", "def" and then an empty last piece, because the LF
// no longer fits behind "def"; "de\n" fits whole. A SUB cuts off the text from there on only in
// the last read of the text; earlier ones stay in the line.
std::vector<Case> Cases() {
    // Literals such as "a\x1a" "b\nc" are written in two parts because a hex escape takes in every
    // hex digit that follows: joined, \x1ab would be one escape.
    return {
        {"no terminator", "abc", {{"abc", true, P::WholeLine}}},
        {"CR LF lines, no empty line after",
         "abc\r\ndef\r\n",
         {{"abc", false, P::WholeLine}, {"def", true, P::WholeLine}}},
        {"form feed ends a line and stays",
         "one\r\n\ftwo",
         {{"one", false, P::WholeLine}, {"\f", false, P::WholeLine}, {"two", true, P::WholeLine}}},
        {"tab before form feed is stripped", "abc\t\f", {{"abc\f", true, P::WholeLine}}},
        {"spaces stay, tabs and CR LF go", "abc\t \t\r\n", {{"abc\t ", true, P::WholeLine}}},
        {"lone CR stays in the line", "a\rb\r\n", {{"a\rb", true, P::WholeLine}}},
        {"600 characters in three pieces",
         X(600),
         {{X(250), false, P::FirstPiece},
          {X(250), false, P::MiddlePiece},
          {X(100), true, P::LastPiece}}},
        {"250 characters then CR LF",
         X(250) + "\r\n",
         {{X(250), false, P::FirstPiece}, {"", true, P::LastPiece}}},
        {"249 characters then CR LF: CR at the limit takes its LF",
         X(249) + "\r\n",
         {{X(249), true, P::WholeLine}}},
        {"CR at the limit without LF",
         X(249) + "\ry\n",
         {{X(249) + "\r", false, P::FirstPiece}, {"y", true, P::LastPiece}}},
        {"250 characters then form feed",
         X(250) + "\f",
         {{X(250), false, P::FirstPiece}, {"\f", true, P::LastPiece}}},
        {"249 characters then form feed",
         X(249) + "\f" + "z",
         {{X(249) + "\f", false, P::WholeLine}, {"z", true, P::WholeLine}}},
        {"end-of-file mark after the last line",
         "abc\nxyz\x1a",
         {{"abc", false, P::WholeLine}, {"xyz", true, P::WholeLine}}},
        {"text behind a SUB in the last line",
         "abc\nab\x1a"
         "cd",
         {{"abc", false, P::WholeLine}, {"ab", true, P::WholeLine}}},
        {"SUB in an earlier line passes",
         "a\x1a"
         "b\nc",
         {{"a\x1a"
           "b",
           false, P::WholeLine},
          {"c", true, P::WholeLine}}},
        {"last byte a lone CR", "abc\r", {{"abc\r", true, P::WholeLine}}},
        {"SUB after the last line end", "abc\r\n\x1a", {{"abc", true, P::WholeLine}}},
        {"two SUBs after the last line end",
         "abc\n\x1a\x1a",
         {{"abc", false, P::WholeLine}, {"", true, P::WholeLine}}},
        {"SUB before CR LF at the end", "ab\x1a\r\n", {{"ab", true, P::WholeLine}}},
        {"empty lines",
         "\n\r\n\n",
         {{"", false, P::WholeLine}, {"", false, P::WholeLine}, {"", true, P::WholeLine}}},
        {"only strippable characters", "\t\r\t\x1a\n", {{"", true, P::WholeLine}}},
        {"CR CR LF", "x\r\r\ny", {{"x", false, P::WholeLine}, {"y", true, P::WholeLine}}},
        {"form feed alone", "\f", {{"\f", true, P::WholeLine}}},
        {"file of one SUB", "\x1a", {{"", true, P::WholeLine}}, 250, true},
        {"short maximum",
         "abcdef\nabcde\n",
         {{"abc", false, P::FirstPiece},
          {"def", false, P::MiddlePiece},
          {"", false, P::LastPiece},
          {"abc", false, P::FirstPiece},
          {"de", true, P::LastPiece}},
         3},
        {"SUB in an early piece of the last line passes",
         "ab\x1a"
         "cdef",
         {{"ab\x1a", false, P::FirstPiece},
          {"cde", false, P::MiddlePiece},
          {"f", true, P::LastPiece}},
         3},
        {"maximum above 255 is 255",
         X(600),
         {{X(255), false, P::FirstPiece},
          {X(255), false, P::MiddlePiece},
          {X(90), true, P::LastPiece}},
         300},
        {"maximum 0 is 1",
         "ab\n",
         {{"a", false, P::FirstPiece}, {"b", false, P::MiddlePiece}, {"", true, P::LastPiece}},
         0},
        {"255 with form feed", X(254) + "\f", {{X(254) + "\f", true, P::WholeLine}}, 255},
    };
}

// Whole lines shorter than maxLen totalling exactly `bytes`, with the reads they give.
std::string Filler(std::size_t bytes, std::uint16_t maxLen, std::vector<Read>& reads) {
    // A maximum of 0 counts as 1, as in the reader. Lengths stay below longest, so a line has at
    // most maxLen - 1 characters; its CR then falls at the limit at the latest and the line is
    // never cut into pieces.
    const std::size_t longest = std::clamp<std::size_t>(maxLen, 1, 90);
    std::string text;
    for (std::size_t k = 0; text.size() < bytes; ++k) {
        const std::size_t left = bytes - text.size();
        std::size_t length = (k * 37) % longest;
        // A line that would overshoot becomes an empty one, so the total comes out exact. With 3
        // bytes left and a length of 37 this writes CR LF, and then the single byte left becomes a
        // bare LF.
        if (length + 2 > left) length = 0;
        const std::string content(length, static_cast<char>('a' + k % 26));
        text += content + (left == 1 ? "\n" : "\r\n");
        // None of these reads is marked as the end, so the caller must append text that gives at
        // least one more read.
        reads.push_back({content, false, P::WholeLine});
    }
    return text;
}

} // namespace

// Each case alone, then behind whole lines that put it across the buffer's refills; the line
// held in each of the caller's forms.
TEST(TextReader, LineTable) {
    for (const Holder holder : Holders) {
        SCOPED_TRACE("holder " + std::to_string(static_cast<int>(holder)));
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(ReadAll(c.text, c.maxLen, WholeFile, P::WholeLine, holder), c.expected);
            // Alone, a SUB gives one empty read at the end. Behind a whole line it gives no read
            // of its own, as in "abc\r\n\x1a", so the joined expectation would not hold.
            if (c.atFileStart) continue;
            // The sizes put the case at different places in a fill. With 511 bytes before it and a
            // buffer of 512, only its first byte fits in the first fill; with 300 and 4096 no
            // refill cuts it.
            for (std::size_t before : {300, 511, 777, 1500, 2049}) {
                for (std::int64_t bufSize : {512, 600, 1000, 4096}) {
                    SCOPED_TRACE("after " + std::to_string(before) + " bytes, buffer " +
                                 std::to_string(bufSize));
                    std::vector<Read> expected;
                    const std::string text = Filler(before, c.maxLen, expected) + c.text;
                    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
                    EXPECT_EQ(ReadAll(text, c.maxLen, bufSize, P::WholeLine, holder), expected);
                }
            }
        }
    }
}

// A full-size buffer over many fills, with long lines cut across the points where the reader
// lists line ends (every 4096 bytes) and across refills.
TEST(TextReader, LargeBufferManyFills) {
    std::string text;
    std::vector<Read> expected;
    for (int k = 0; k < 40; ++k) {
        std::vector<Read> filler;
        // The filler grows by 97 bytes a round, so the long lines drift against the 4096-byte
        // steps instead of meeting them at the same place. In all the text comes to about 256,000
        // bytes.
        text += Filler(4000 + 97 * k, 250, filler);
        expected.insert(expected.end(), filler.begin(), filler.end());
        const std::string part(1 + k % 5, static_cast<char>('A' + k % 26));
        // The 500 characters make exactly two full pieces, which leaves the 1 to 5 letters of part
        // for the last one. The tab goes because it stands before the line end.
        text += X(500) + part + "\t\r\n";
        expected.push_back({X(250), false, P::FirstPiece});
        expected.push_back({X(250), false, P::MiddlePiece});
        expected.push_back({part, false, P::LastPiece});
    }
    text += "end";
    expected.push_back({"end", true, P::WholeLine});
    for (const Holder holder : Holders) {
        SCOPED_TRACE(static_cast<int>(holder));
        EXPECT_EQ(ReadAll(text, 250, WholeFile, P::WholeLine, holder), expected);
    }
}

// A CR LF at the limit whose LF is the last byte of a full buffer, with only a SUB left in the
// file: that line is the last, whatever the buffer size.
TEST(TextReader, CrLfAtLimitEndingABlock) {
    for (std::int64_t bufSize : {512, 513, 1000}) {
        SCOPED_TRACE(bufSize);
        std::vector<Read> expected;
        // The filler, 249 characters and CR LF add up to bufSize: 261 + 249 + 2 = 512. The SUB is
        // then the first byte of the next fill, so the buffer alone cannot tell that this line is
        // the last.
        const std::string text =
            Filler(static_cast<std::size_t>(bufSize) - 251, 250, expected) + X(249) + "\r\n\x1a";
        expected.push_back({X(249), true, P::WholeLine});
        EXPECT_EQ(ReadAll(text, 250, bufSize), expected);
    }
}

// The piece is input as well as output. After FirstPiece or MiddlePiece the line is still open, so
// the next read gives MiddlePiece or LastPiece; after the other two a new line starts.
TEST(TextReader, PieceUpdates) {
    struct Row {
        LinePiece before, afterIncomplete, afterComplete;
    };
    const Row rows[] = {{P::FirstPiece, P::MiddlePiece, P::LastPiece},
                        {P::MiddlePiece, P::MiddlePiece, P::LastPiece},
                        {P::LastPiece, P::FirstPiece, P::WholeLine},
                        {P::WholeLine, P::FirstPiece, P::WholeLine}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.before));
        EXPECT_EQ(ReadAll("abc\n", 250, WholeFile, row.before).front().piece, row.afterComplete);
        // 300 characters exceed the maximum of 250, so the first read is incomplete. Only that
        // read is compared, since later ones depend on its result and not on row.before.
        EXPECT_EQ(ReadAll(X(300), 250, WholeFile, row.before).front().piece, row.afterIncomplete);
    }
}

TEST(TextReader, ReadsAfterTheEndChangeNothing) {
    MemoryText memory{"last"};
    ASSERT_TRUE(OpenTextSource(MemorySource(memory), 0));
    std::string line;
    bool atEnd = false;
    LinePiece piece = P::WholeLine;
    ASSERT_TRUE(ReadTextLine(line, atEnd, piece, 250).Ok());
    EXPECT_EQ(line, "last");
    EXPECT_TRUE(atEnd);
    line = "kept";
    atEnd = false;
    // A read past the end succeeds and leaves the line alone, but it sets atEnd again and moves
    // the piece on as a completed line would, here from FirstPiece to LastPiece.
    piece = P::FirstPiece;
    ASSERT_TRUE(ReadTextLine(line, atEnd, piece, 250).Ok());
    EXPECT_EQ(line, "kept");
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(piece, P::LastPiece);
    CloseTextSource();

    // A closed reader answers the same way.
    atEnd = false;
    ASSERT_TRUE(ReadTextLine(line, atEnd, piece, 250).Ok());
    EXPECT_EQ(line, "kept");
    EXPECT_TRUE(atEnd);
}

// The view and the fixed line are left as they were too, and the last view stays readable until
// the close.
TEST(TextReader, ViewAndFixedLineAfterTheEnd) {
    // The tab between "last" and the form feed is dropped, so "last\f" does not occur in the
    // source as one run of bytes. The view must therefore show text that the reader has put
    // together.
    MemoryText memory{"first\r\nlast\t\f"};
    ASSERT_TRUE(OpenTextSource(MemorySource(memory), 0));
    std::string_view view;
    bool atEnd = false;
    LinePiece piece = P::WholeLine;
    ASSERT_TRUE(ReadTextLine(view, atEnd, piece, 250).Ok());
    EXPECT_EQ(view, "first");
    ASSERT_TRUE(ReadTextLine(view, atEnd, piece, 250).Ok());
    EXPECT_EQ(view, "last\f");
    EXPECT_TRUE(atEnd);
    // Equal text could also come from a new copy; comparing the address shows that the read did
    // not touch the view at all.
    const char* held = view.data();
    ASSERT_TRUE(ReadTextLine(view, atEnd, piece, 250).Ok());
    EXPECT_EQ(view.data(), held);
    EXPECT_EQ(view, "last\f");
    CloseTextSource();

    MemoryText other{"only"};
    ASSERT_TRUE(OpenTextSource(MemorySource(other), 0));
    TextLine line;
    // atEnd is still true from the first source, yet the line is read: the flag is only an output
    // and does not stop a call.
    ASSERT_TRUE(ReadTextLine(line, atEnd, piece, 250).Ok());
    EXPECT_EQ(line.View(), "only");
    EXPECT_TRUE(atEnd);
    // Shortens the held line to "o". A read that wrote to the line or its length would show up as
    // something else.
    line.length = 1;
    ASSERT_TRUE(ReadTextLine(line, atEnd, piece, 250).Ok());
    EXPECT_EQ(line.View(), "o");
    CloseTextSource();
}

TEST(TextReader, BufferSizeReserveAndFloor) {
    const std::string big(100000, 'x');
    MemoryText memory{big};
    // Large heap: the buffer takes its cap.
    ASSERT_TRUE(OpenTextSource(MemorySource(memory), 4096));
    EXPECT_EQ(TextBufferState().bufSize, TextBufferMax);
    CloseTextSource();
    // As large as the file when it is smaller.
    MemoryText small{"abc"};
    ASSERT_TRUE(OpenTextSource(MemorySource(small), 0));
    EXPECT_EQ(TextBufferState().bufSize, 3);
    CloseTextSource();
    // The reserve bounds it; 512 is the least it may leave.
    ASSERT_TRUE(OpenTextSource(MemorySource(memory), ReserveLeaving(700)));
    // The text of 100000 bytes exceeds the cap, so the size here comes from the reserve and not
    // from the text.
    EXPECT_EQ(TextBufferState().bufSize, 700);
    CloseTextSource();
    ASSERT_TRUE(OpenTextSource(MemorySource(memory), ReserveLeaving(512)));
    EXPECT_EQ(TextBufferState().bufSize, 512);
    CloseTextSource();
    EXPECT_FALSE(OpenTextSource(MemorySource(memory), ReserveLeaving(511)));
    EXPECT_FALSE(TextBufferState().isOpen);
    // The floor holds even for a file smaller than it.
    EXPECT_FALSE(OpenTextSource(MemorySource(small), ReserveLeaving(511)));
    // The buffer is given back on close.
    const std::size_t before = platform::LargestFreeBlock();
    ASSERT_TRUE(OpenTextSource(MemorySource(memory), 0));
    // The large text makes the buffer take its full cap, so the free block shrinks by exactly
    // TextBufferMax.
    EXPECT_EQ(platform::LargestFreeBlock(), before - TextBufferMax);
    CloseTextSource();
    EXPECT_EQ(platform::LargestFreeBlock(), before);
}

TEST(TextReader, HeapSettingAndTheCallersReserves) {
    const std::string big(100000, 'x');
    MemoryText memory{big};
    ::setenv("PLATEN_HEAP", "4000", 1);
    // The results are kept and checked after the variable is unset. An ASSERT here would leave the
    // test at once, with the small heap still set for the tests after it.
    const bool vedrel = OpenTextSource(MemorySource(memory), 255);
    const std::uint16_t size = TextBufferState().bufSize;
    CloseTextSource();
    const bool tarnwick = OpenTextSource(MemorySource(memory), 4096);
    CloseTextSource();
    ::unsetenv("PLATEN_HEAP");
    EXPECT_TRUE(vedrel);
    // 3745 bytes, above the floor of 512 and below the text's size. The second reserve, 4096, is
    // more than the whole heap of 4000, so that open must fail.
    EXPECT_EQ(size, 4000 - 255);
    EXPECT_FALSE(tarnwick);
}

TEST(TextReader, SecondOpenAndEmptySourceRefused) {
    MemoryText empty{""};
    EXPECT_FALSE(OpenTextSource(MemorySource(empty), 0));
    EXPECT_FALSE(TextBufferState().isOpen);

    MemoryText first{"one\ntwo\n"};
    MemoryText second{"other\n"};
    ASSERT_TRUE(OpenTextSource(MemorySource(first), 0));
    std::string line;
    bool atEnd = false;
    LinePiece piece = P::WholeLine;
    ASSERT_TRUE(ReadTextLine(line, atEnd, piece, 250).Ok());
    EXPECT_EQ(line, "one");
    // The refused open must not disturb the first source: the next read gives its second line,
    // "two", and not "other".
    EXPECT_FALSE(OpenTextSource(MemorySource(second), 0));
    ASSERT_TRUE(ReadTextLine(line, atEnd, piece, 250).Ok());
    EXPECT_EQ(line, "two");
    EXPECT_TRUE(atEnd);
    CloseTextSource();
}

TEST(TextReader, ReadErrorIsReported) {
    struct Failing {
        int calls = 0;
    } failing;
    // The lambda captures nothing and finds its call count through the context pointer, so failing
    // must live until the source is closed. The first call delivers an empty line and then lines
    // of 49 characters; each later call fails.
    TextSource source{
        100000, &failing,
        [](void* context, std::uint8_t* dest, std::size_t count) -> platform::Result<std::size_t> {
            auto& f = *static_cast<Failing*>(context);
            if (f.calls++ > 0) {
                return platform::Failure{platform::DosError::DiskReadError, 5};
            }
            for (std::size_t i = 0; i < count; ++i)
                dest[i] = i % 50 ? 'y' : '\n';
            return count;
        }};
    ASSERT_TRUE(OpenTextSource(source, ReserveLeaving(512)));
    std::string line;
    bool atEnd = false;
    LinePiece piece = P::WholeLine;
    platform::Status status;
    int reads = 0;
    // The error also sets atEnd, which ends the loop with the failing status still held. The limit
    // of 100 reads keeps a reader that does not set it from looping forever.
    while (!atEnd && reads++ < 100)
        status = ReadTextLine(line, atEnd, piece, 250);
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.Error().code, platform::DosError::DiskReadError);
    EXPECT_TRUE(atEnd);
    atEnd = false;
    // The error is reported once. After it the reader answers as it does past a normal end.
    EXPECT_TRUE(ReadTextLine(line, atEnd, piece, 250).Ok());
    EXPECT_TRUE(atEnd);
    CloseTextSource();
}

// Gives each test a folder of its own, named after the test, and clears up behind it.
class TextReaderFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("textreader_test_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Runs after a failed ASSERT too, so tests of this fixture may leave early with PLATEN_HEAP
    // set.
    void TearDown() override {
        ::unsetenv("PLATEN_HEAP");
        std::filesystem::remove_all(dir_);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = dir_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the caller opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path dir_;
};

TEST_F(TextReaderFile, ReadsAFileThroughSmallBuffer) {
    std::string text;
    std::vector<Read> expected;
    text = Filler(200000, 250, expected) + "tail\x1a";
    expected.push_back({"tail", true, P::WholeLine});

    platform::DosFile file;
    file.name = Write("big.txt", text);
    ::setenv("PLATEN_HEAP", "1024", 1);
    ASSERT_TRUE(OpenTextBuffer(file, 255));
    // The 200005 bytes of the file pass through a buffer of 769, so lines are cut by refills at
    // many different places.
    EXPECT_EQ(TextBufferState().bufSize, 1024 - 255);
    std::vector<Read> reads;
    std::string line;
    bool atEnd = false;
    LinePiece piece = P::WholeLine;
    // Allows one read more than expected, so a reader that runs on past the end shows up as a list
    // that is too long.
    while (!atEnd && reads.size() < expected.size() + 1) {
        ASSERT_TRUE(ReadTextLine(file, line, atEnd, piece, 250).Ok());
        reads.push_back({line, atEnd, piece});
    }
    EXPECT_EQ(reads, expected);
    CloseTextBuffer(file);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(TextBufferState().isOpen);
}

// Three ways to fail: no file, an empty file, and a reserve of 4096 from a heap of 4000. In the
// last two there is a file to open, and the failed call itself must leave it closed, since the
// caller does not close it.
TEST_F(TextReaderFile, OpenFailuresCloseTheFile) {
    platform::DosFile missing;
    missing.name = (dir_ / "missing.txt").string();
    EXPECT_FALSE(OpenTextBuffer(missing, 255));
    EXPECT_FALSE(missing.IsOpen());

    platform::DosFile empty;
    empty.name = Write("empty.txt", "");
    EXPECT_FALSE(OpenTextBuffer(empty, 255));
    EXPECT_FALSE(empty.IsOpen());

    platform::DosFile tight;
    tight.name = Write("tight.txt", "some text\r\n");
    ::setenv("PLATEN_HEAP", "4000", 1);
    EXPECT_FALSE(OpenTextBuffer(tight, 4096));
    EXPECT_FALSE(tight.IsOpen());
    EXPECT_FALSE(TextBufferState().isOpen);
}

TEST_F(TextReaderFile, SecondOpenLeavesTheFirstFile) {
    platform::DosFile first, second;
    first.name = Write("first.txt", "one\r\n");
    second.name = Write("second.txt", "two\r\n");
    ASSERT_TRUE(OpenTextBuffer(first, 255));
    EXPECT_FALSE(OpenTextBuffer(second, 255));
    EXPECT_FALSE(second.IsOpen());
    std::string line;
    bool atEnd = false;
    LinePiece piece = P::WholeLine;
    ASSERT_TRUE(ReadTextLine(first, line, atEnd, piece, 250).Ok());
    EXPECT_EQ(line, "one");
    EXPECT_TRUE(atEnd);
    CloseTextBuffer(first);
    // The same DosFile that was refused above now opens, so a refusal leaves it fit for another
    // try once the first buffer is closed.
    ASSERT_TRUE(OpenTextBuffer(second, 255));
    ASSERT_TRUE(ReadTextLine(second, line, atEnd, piece, 250).Ok());
    EXPECT_EQ(line, "two");
    CloseTextBuffer(second);
}
