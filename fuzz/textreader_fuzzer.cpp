// The text reader over arbitrary bytes. Input: maxLen (two bytes), buffer size, starting piece,
// then the text. Every run is checked twice over: a small buffer (refills at every position)
// must give exactly what a buffer holding the whole text gives, in every form of the line
// (string, fixed line, view), and the reads must rejoin to the text: each piece is the next stretch
// of the text, cut only where the rules allow, with only strippable bytes dropped before a
// terminator and only what follows a SUB dropped at the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/memory.h"
#include "toolkit/textreader.h"

using toolkit::LinePiece;

namespace {

constexpr char Tab = 9, LineFeed = 10, FormFeed = 12, CarriageReturn = 13, Sub = 26;

struct Read {
    std::string line;
    bool atEnd;
    LinePiece piece;
    bool operator==(const Read&) const = default;
};

void Fail(int line) {
    std::fprintf(stderr, "textreader_fuzzer: check failed at line %d\n", line);
    std::abort();
}
#define Check(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) Fail(__LINE__);                                                          \
    } while (false)

bool Strippable(char c) {
    return c == Tab || c == LineFeed || c == CarriageReturn || c == Sub;
}

// Every read until atEnd, the line held as Line (std::string, TextLine or std::string_view).
template <typename Line>
std::vector<Read> ReadAll(std::string_view text, std::int64_t bufSize, std::uint16_t maxLen,
                          LinePiece piece) {
    toolkit::MemoryText memory{text};
    const std::int64_t reserve =
        bufSize == 0 ? 0 : static_cast<std::int64_t>(platform::LargestFreeBlock()) - bufSize;
    Check(
        toolkit::OpenTextSource(toolkit::MemorySource(memory), static_cast<std::int32_t>(reserve)));
    auto text_of = [](const Line& line) {
        if constexpr (std::is_same_v<Line, toolkit::TextLine>) {
            return std::string(line.View());
        } else {
            return std::string(line);
        }
    };
    std::vector<Read> reads;
    Line line{};
    bool atEnd = false;
    while (!atEnd) {
        Check(reads.size() <= text.size() + 1); // every read but the last consumes a byte
        Check(toolkit::ReadTextLine(line, atEnd, piece, maxLen).Ok());
        reads.push_back({text_of(line), atEnd, piece});
    }
    // Further reads change nothing but the piece.
    const std::string last = text_of(line);
    atEnd = false;
    Check(toolkit::ReadTextLine(line, atEnd, piece, maxLen).Ok());
    Check(atEnd && text_of(line) == last);
    toolkit::CloseTextSource();
    return reads;
}

// What the last read must be: the rest of the text, stripped when it ends in a terminator, cut
// before its first SUB.
std::string LastLine(std::string rest) {
    if (!rest.empty() && (rest.back() == LineFeed || rest.back() == FormFeed)) {
        const bool formFeed = rest.back() == FormFeed;
        if (formFeed) rest.pop_back();
        while (!rest.empty() && Strippable(rest.back()))
            rest.pop_back();
        if (formFeed) rest.push_back(FormFeed);
    }
    return rest.substr(0, rest.find(Sub));
}

void CheckRejoin(std::string_view input, const std::vector<Read>& reads, std::size_t maxLen,
                 LinePiece piece) {
    std::string_view text = input;
    if (!text.empty() && text.back() == Sub) text.remove_suffix(1); // the end-of-file mark
    std::size_t pos = 0;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        const Read& read = reads[i];
        Check(read.line.size() <= maxLen);
        Check(read.atEnd == (i + 1 == reads.size()));
        const bool inLine = piece == LinePiece::FirstPiece || piece == LinePiece::MiddlePiece;
        const bool complete =
            read.piece == LinePiece::LastPiece || read.piece == LinePiece::WholeLine;
        if (inLine) {
            Check(read.piece == LinePiece::MiddlePiece || read.piece == LinePiece::LastPiece);
        } else {
            Check(read.piece == LinePiece::FirstPiece || read.piece == LinePiece::WholeLine);
        }
        piece = read.piece;

        if (read.atEnd) {
            Check(complete);
            const std::string_view rest = text.substr(pos);
            const bool crLfAtLimit = rest.size() == maxLen + 1 && rest.ends_with("\r\n");
            Check(rest.size() <= maxLen || crLfAtLimit);
            const std::string_view inner = rest.substr(0, rest.empty() ? 0 : rest.size() - 1);
            Check(inner.find_first_of("\n\f") == std::string_view::npos);
            Check(read.line == LastLine(std::string(rest)));
            pos = text.size();
            break;
        }

        const bool formFeed = complete && !read.line.empty() && read.line.back() == FormFeed;
        const std::string_view body =
            std::string_view(read.line).substr(0, read.line.size() - (formFeed ? 1 : 0));
        Check(body.find_first_of("\n\f") == std::string_view::npos);
        Check(text.substr(pos, body.size()) == body);
        const std::size_t after = pos + body.size();
        if (!complete) {
            // Cut at the maximum, and not inside a CR LF that the limit would have taken.
            Check(body.size() == maxLen && after < text.size());
            Check(!(body.back() == CarriageReturn && text[after] == LineFeed));
            pos = after;
            continue;
        }
        // Terminated: only strippable bytes between the text kept and the terminator.
        Check(body.empty() || !Strippable(body.back()));
        std::size_t end = after;
        while (end < text.size() &&
               (text[end] == Tab || text[end] == CarriageReturn || text[end] == Sub)) {
            ++end;
        }
        Check(end < text.size() && text[end] == (formFeed ? FormFeed : LineFeed));
        const std::size_t raw = end - pos + 1;
        Check(raw <= maxLen ||
              (raw == maxLen + 1 && text[end] == LineFeed && text[end - 1] == CarriageReturn));
        pos = end + 1;
        Check(pos < text.size()); // not the end, so text follows
    }
    Check(pos == text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const auto maxLen = static_cast<std::uint16_t>(data[0] | (data[1] & 1) << 8);
    const std::int64_t bufSize = 512 + (data[2] % 32) * 13;
    const auto piece = static_cast<LinePiece>(data[3] & 3);
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
    if (text.empty()) {
        toolkit::MemoryText memory{text};
        Check(!toolkit::OpenTextSource(toolkit::MemorySource(memory), 0));
        return 0;
    }
    const std::size_t effective = std::clamp<std::size_t>(maxLen, 1, toolkit::TextLineMax);
    const std::vector<Read> small = ReadAll<std::string>(text, bufSize, maxLen, piece);
    const std::vector<Read> whole = ReadAll<std::string>(text, 0, maxLen, piece);
    Check(small == whole);
    // The fixed line and the view give the same reads as the string.
    Check(ReadAll<toolkit::TextLine>(text, bufSize, maxLen, piece) == small);
    Check(ReadAll<std::string_view>(text, bufSize, maxLen, piece) == small);
    Check(ReadAll<std::string_view>(text, 0, maxLen, piece) == small);
    CheckRejoin(text, small, effective, piece);
    return 0;
}
