// The reader against a plain statement of its rules, byte by byte over the whole text: random
// texts, and every special byte at every place around the first buffer border, at many buffer
// sizes and maximum lengths, each in every form the caller may hold the line in. The reader's
// refills, its listing of line ends and its fast path must change nothing of what comes out.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/memory.h"
#include "toolkit/textreader.h"

using namespace toolkit;

namespace {

constexpr char Tab = 9, LineFeed = 10, FormFeed = 12, CarriageReturn = 13, Sub = 26;

struct Read {
    std::string line;
    bool atEnd;
    LinePiece piece;
    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Read& r) {
    os << "{\"";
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

bool Stripped(char c) {
    return c == Tab || c == LineFeed || c == CarriageReturn || c == Sub;
}

LinePiece Next(LinePiece old, bool complete) {
    const bool inLine = old == LinePiece::FirstPiece || old == LinePiece::MiddlePiece;
    if (inLine) return complete ? LinePiece::LastPiece : LinePiece::MiddlePiece;
    return complete ? LinePiece::WholeLine : LinePiece::FirstPiece;
}

// The rules over the whole text at once, with no buffer: the reads a text gives.
std::vector<Read> ByTheRules(std::string_view text, std::uint16_t maxLen, LinePiece piece) {
    const std::size_t max = std::clamp<std::size_t>(maxLen, 1, TextLineMax);
    if (!text.empty() && text.back() == Sub) text.remove_suffix(1); // the end-of-file mark
    std::vector<Read> reads;
    if (text.empty()) return {{"", true, Next(piece, true)}};
    const std::size_t last = text.size() - 1;
    for (std::size_t pos = 0; pos <= last;) {
        // The piece runs to the first LF or FF, or to the limit, or to the end of the text.
        std::size_t end = pos;
        while (end < last && end < pos + max - 1 && text[end] != LineFeed &&
               text[end] != FormFeed) {
            ++end;
        }
        std::string line(text.substr(pos, end - pos + 1));
        bool terminated = false;
        bool formFeed = false;
        if (text[end] == LineFeed || text[end] == FormFeed) {
            terminated = true;
            formFeed = text[end] == FormFeed;
        } else if (text[end] == CarriageReturn && end < last && text[end + 1] == LineFeed) {
            terminated = true; // the LF goes with its CR
            ++end;
        }
        if (formFeed) line.pop_back();
        if (terminated) {
            while (!line.empty() && Stripped(line.back()))
                line.pop_back();
        }
        if (formFeed) line.push_back(FormFeed);
        const bool atEnd = end == last;
        if (atEnd) line = line.substr(0, line.find(Sub));
        piece = Next(piece, terminated || atEnd);
        reads.push_back({line, atEnd, piece});
        pos = end + 1;
    }
    return reads;
}

enum class Holder { String, Fixed, View };

// What the reader gives, with a buffer of bufSize bytes (0: as large as it may be).
std::vector<Read> ByTheReader(std::string_view text, std::int64_t bufSize, std::uint16_t maxLen,
                              LinePiece piece, Holder holder) {
    MemoryText memory{text};
    const auto reserve = static_cast<std::int32_t>(
        bufSize == 0 ? 0 : static_cast<std::int64_t>(platform::LargestFreeBlock()) - bufSize);
    EXPECT_TRUE(OpenTextSource(MemorySource(memory), reserve));
    std::vector<Read> reads;
    auto readAll = [&]<typename Line>(Line line) {
        bool atEnd = false;
        while (!atEnd && reads.size() <= text.size() + 1) {
            EXPECT_TRUE(ReadTextLine(line, atEnd, piece, maxLen).Ok());
            if constexpr (std::is_same_v<Line, TextLine>) {
                reads.push_back({std::string(line.View()), atEnd, piece});
            } else {
                reads.push_back({std::string(line), atEnd, piece});
            }
        }
    };
    switch (holder) {
    case Holder::String:
        readAll(std::string());
        break;
    case Holder::Fixed:
        readAll(TextLine{});
        break;
    case Holder::View:
        readAll(std::string_view());
        break;
    }
    CloseTextSource();
    return reads;
}

constexpr std::uint16_t MaxLens[] = {0,   1,   2,   3,   7,   63,  64,  65,  127, 128,
                                     129, 130, 200, 249, 250, 251, 254, 255, 256, 1000};
constexpr std::int64_t BufSizes[] = {512, 513, 575, 576, 600,  640,  700,  1000,
                                     1023, 1024, 1025, 4095, 4096, 4097, 9999, 0};
constexpr Holder Holders[] = {Holder::String, Holder::Fixed, Holder::View};

// Random bytes drawn from an alphabet, the specials often.
std::string Dense(std::mt19937& random, std::size_t size, std::string_view alphabet) {
    std::string text(size, ' ');
    for (char& c : text)
        c = alphabet[random() % alphabet.size()];
    return text;
}

// Lines of words like a document's, of 0 to longest characters, mostly ending CR LF; now and
// then a form feed, trailing blanks, a lone CR or a SUB.
std::string Document(std::mt19937& random, std::size_t size, std::size_t longest) {
    std::string text;
    while (text.size() < size) {
        const std::size_t length = random() % (longest + 1);
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(random() % 6 == 0 ? ' ' : static_cast<char>('a' + random() % 26));
        switch (random() % 16) {
        case 0: text += "\f"; break;
        case 1: text += " \t\r\n"; break;
        case 2: text += "\n"; break;
        case 3: text += "\r"; break;
        case 4: text += "\x1a\r\n"; break;
        case 5: text += "\t\f"; break;
        default: text += "\r\n"; break;
        }
    }
    text.resize(size);
    return text;
}

void Compare(std::string_view text, std::int64_t bufSize, std::uint16_t maxLen, LinePiece piece,
             Holder holder) {
    SCOPED_TRACE("buffer " + std::to_string(bufSize) + ", maxLen " + std::to_string(maxLen) +
                 ", holder " + std::to_string(static_cast<int>(holder)) + ", " +
                 std::to_string(text.size()) + " bytes");
    const std::vector<Read> expected = ByTheRules(text, maxLen, piece);
    const std::vector<Read> got = ByTheReader(text, bufSize, maxLen, piece, holder);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i], expected[i]) << "read " << i;
    }
}

} // namespace

// The statement of the rules itself, on the cases the reader is known by.
TEST(TextReaderRules, StatementGivesTheKnownReads) {
    using P = LinePiece;
    const std::string x250(250, 'x'), x249(249, 'x');
    EXPECT_EQ(ByTheRules("abc\r\ndef\r\n", 250, P::WholeLine),
              (std::vector<Read>{{"abc", false, P::WholeLine}, {"def", true, P::WholeLine}}));
    EXPECT_EQ(ByTheRules("one\r\n\ftwo", 250, P::WholeLine),
              (std::vector<Read>{{"one", false, P::WholeLine},
                                 {"\f", false, P::WholeLine},
                                 {"two", true, P::WholeLine}}));
    EXPECT_EQ(ByTheRules(x250 + "\r\n", 250, P::WholeLine),
              (std::vector<Read>{{x250, false, P::FirstPiece}, {"", true, P::LastPiece}}));
    EXPECT_EQ(ByTheRules(x249 + "\r\n", 250, P::WholeLine),
              (std::vector<Read>{{x249, true, P::WholeLine}}));
    EXPECT_EQ(ByTheRules("abc\nab\x1a"
                         "cd",
                         250, P::WholeLine),
              (std::vector<Read>{{"abc", false, P::WholeLine}, {"ab", true, P::WholeLine}}));
    EXPECT_EQ(ByTheRules("\x1a", 250, P::FirstPiece),
              (std::vector<Read>{{"", true, P::LastPiece}}));
}

// Random texts of every kind at every buffer size and maximum.
TEST(TextReaderRules, RandomTexts) {
    std::mt19937 random(20261224);
    const std::string_view alphabets[] = {
        "a \t\r\n\f\x1a",           // every special, often
        "ab \r\n",                  // CR LF and lone CRs
        "abcdefghijklmnop\n",       // long stretches between line feeds
        "abcdefghijklmnopqrstuvw\r\n\f\t\x1a", // ordinary text, specials now and then
    };
    for (int round = 0; round < 24; ++round) {
        std::string text;
        switch (round % 4) {
        case 0: text = Dense(random, 1 + random() % 3000, alphabets[random() % 4]); break;
        case 1: text = Document(random, 1 + random() % 9000, 80); break;
        case 2: text = Document(random, 1 + random() % 9000, 300); break;
        case 3: text = Document(random, 70000 + random() % 60000, 140); break;
        }
        for (const std::int64_t bufSize : BufSizes) {
            if (round % 4 == 3 && bufSize != 0 && bufSize < 4096) continue; // many fills already
            for (const std::uint16_t maxLen : MaxLens) {
                const Holder holder = Holders[random() % 3];
                const auto piece = static_cast<LinePiece>(random() % 4);
                Compare(text, bufSize, maxLen, piece, holder);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// Each special byte, and the pairs that matter, at every place from a piece's length before the
// end of the first fill to just after it; the text before it plain, or plain lines.
TEST(TextReaderRules, SpecialsAroundTheBufferBorder) {
    const std::string_view specials[] = {"\n",   "\f",   "\r",   "\r\n",   "\t",    "\x1a",
                                         "\t\n", "\r\f", "\x1a\r\n", "\r\r\n", "\n\x1a"};
    for (const std::int64_t bufSize : {512, 600, 1024}) {
        for (const std::uint16_t maxLen : {1, 3, 64, 128, 250, 255}) {
            for (const std::string_view special : specials) {
                for (std::int64_t at = bufSize - maxLen - 3; at <= bufSize + 2; ++at) {
                    for (const bool lines : {false, true}) {
                        std::string text;
                        for (std::int64_t i = 0; i < at; ++i) {
                            text.push_back(lines && i % 61 == 60 ? '\n'
                                                                 : static_cast<char>('a' + i % 26));
                        }
                        text += special;
                        text += "tail\r\nmore";
                        // The special as the text's last bytes too, or followed by only
                        // the end-of-file mark.
                        const std::string cut =
                            text.substr(0, static_cast<std::size_t>(at) + special.size());
                        for (const std::string& t : {text, cut, cut + "\x1a"}) {
                            Compare(t, bufSize, maxLen, LinePiece::WholeLine, Holders[at % 3]);
                            if (HasFatalFailure()) return;
                        }
                    }
                }
            }
        }
    }
}
