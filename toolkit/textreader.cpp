#include "toolkit/textreader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/memory.h"
#include "toolkit/line_ends.h"

namespace toolkit {
namespace {

constexpr std::uint8_t Tab = 9;
constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t FormFeed = 12;
constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t Sub = 26; // the DOS end-of-file mark

TextBuffer tb;

LineEnds lineEnds; // the LF and FF of buf[0..bufEnd]

// A line given as a view whose form feed had stripped bytes before it is put together here.
char viewCopy[TextLineMax + 1];

// Bytes copied into a TextLine whatever the line's length.
constexpr std::size_t FixedCopy = 128;

bool Stripped(std::uint8_t b) {
    constexpr std::uint32_t set = 1u << Tab | 1u << LineFeed | 1u << CarriageReturn | 1u << Sub;
    return b < 32 && (set >> b & 1u) != 0;
}

// One block read of up to count bytes to dest. A short count ends the source, as a file's does;
// only the source's very last byte can be the dropped end-of-file mark.
platform::Status ReadBlock(std::int32_t dest, std::int32_t count) {
    std::size_t got = 0;
    if (count > 0) {
        auto result =
            tb.source.read(tb.source.context, tb.buf + dest, static_cast<std::size_t>(count));
        if (!result) return result.Error();
        got = std::min(result.Value(), static_cast<std::size_t>(count));
    }
    const auto n = static_cast<std::int32_t>(got);
    tb.remaining -= n;
    tb.bufEnd = dest + n - 1;
    if (tb.remaining <= 0 || n < count) {
        tb.exhausted = true;
        if (n > 0 && tb.buf[tb.bufEnd] == Sub) --tb.bufEnd;
    }
    tb.atEnd = n == 0;
    return {};
}

// Keeps the unfinished line (at most maxLen + 1 bytes) at the start of buf and fills the rest.
platform::Status Refill() {
    platform::Status status;
    if (tb.cur > tb.bufEnd) {
        tb.lineStart = tb.cur = 0;
        status = ReadBlock(0, tb.bufSize);
    } else {
        const std::int32_t keep = tb.bufEnd - tb.lineStart + 1;
        std::memmove(tb.buf, tb.buf + tb.lineStart, static_cast<std::size_t>(keep));
        tb.cur -= tb.lineStart;
        tb.lineStart = 0;
        status = ReadBlock(keep, tb.bufSize - keep);
    }
    lineEnds.Build(tb.buf, tb.bufEnd + 1);
    return status;
}

// A piece as it leaves the buffer: length bytes at bytes (a view into buf), then a form feed
// when formFeed. It is a prefix of the buffer's text unless bytes were stripped before the FF.
struct Piece {
    const std::uint8_t* bytes = nullptr;
    std::int32_t length = 0;
    bool formFeed = false;
};

// The fast path of a read runs while lineStart + maxLen < fastBelow: the reader is open, primed
// and not at its end, and the buffer holds a piece and two bytes more while the file goes on, a
// piece and one byte more once it is all in the buffer (so that the piece is not the last of the
// text). One comparison stands for the checks a read starts with. 0 sends every read the slow
// way.
std::int32_t fastBelow = 0;
// The position whose piece is the last of the text (the last byte once the file is exhausted),
// or none.
std::int32_t lastAt = -2;

void SetGate() {
    if (!tb.isOpen || tb.atEnd || !tb.primed) {
        fastBelow = 0;
    } else {
        fastBelow = tb.exhausted ? tb.bufEnd + 1 : tb.bufEnd;
    }
    lastAt = tb.exhausted ? tb.bufEnd : -2;
}

LinePiece Advance(LinePiece old, bool complete) {
    const bool inLine = old == LinePiece::FirstPiece || old == LinePiece::MiddlePiece;
    if (inLine) return complete ? LinePiece::LastPiece : LinePiece::MiddlePiece;
    return complete ? LinePiece::WholeLine : LinePiece::FirstPiece;
}

// Where the piece from lineStart ends: at the first LF or FF, or cut at the limit; short of both
// it ends with the text (while the file goes on, the buffer holds more than a piece).
[[gnu::always_inline]] inline std::int32_t PieceEnd(std::int32_t max) {
    return lineEnds.EndOr(tb.lineStart, std::min(tb.lineStart + max - 1, tb.bufEnd));
}

// The piece from lineStart to cur; moves past it and updates piece.
inline Piece TakePiece(std::int32_t cur, LinePiece& piece) {
    const std::int32_t lineStart = tb.lineStart;
    const std::uint8_t* start = tb.buf + lineStart;
    std::int32_t length = cur - lineStart + 1;
    bool terminated = true;
    bool formFeed = false;
    const std::uint8_t last = tb.buf[cur];
    if (last == LineFeed) [[likely]] {
    } else if (last == FormFeed) {
        formFeed = true;
        --length;
    } else if (last == CarriageReturn && cur < tb.bufEnd && tb.buf[cur + 1] == LineFeed) {
        // A CR ends a line only with its LF, which is then consumed with the line.
        ++cur;
    } else {
        terminated = false;
    }
    if (terminated) {
        while (length > 0 && Stripped(start[length - 1]))
            --length;
    }
    if (cur == lastAt) [[unlikely]] {
        tb.atEnd = true;
        fastBelow = 0;
    } else {
        ++cur;
    }
    tb.lineStart = tb.cur = cur;
    piece = Advance(piece, terminated || tb.atEnd);
    return Piece{start, length, formFeed};
}

// Anything behind a SUB in the last line is not text.
void CutAtSub(Piece& piece) {
    if (const void* sub = std::memchr(piece.bytes, Sub, static_cast<std::size_t>(piece.length))) {
        piece.length =
            static_cast<std::int32_t>(static_cast<const std::uint8_t*>(sub) - piece.bytes);
        piece.formFeed = false;
    }
}

// The piece into the caller's line, in each of its forms.
void Deliver(std::string& line, const Piece& piece) {
    line.assign(reinterpret_cast<const char*>(piece.bytes), static_cast<std::size_t>(piece.length));
    if (piece.formFeed) line.push_back(static_cast<char>(FormFeed));
}

[[gnu::always_inline]] inline void Deliver(TextLine& line, const Piece& piece) {
    const auto length = static_cast<std::size_t>(piece.length);
    // A fixed 128 bytes are copied without a branch on the length; the rest, rarely, after them.
    // While the file goes on the buffer holds maxLen + 2 bytes from the piece's start, but near
    // the end of the last fill it may not.
    if (piece.bytes + FixedCopy <= tb.buf + tb.bufSize) [[likely]] {
        std::memcpy(line.text, piece.bytes, FixedCopy);
        if (length > FixedCopy) [[unlikely]] {
            std::memcpy(line.text + FixedCopy, piece.bytes + FixedCopy, length - FixedCopy);
        }
    } else {
        std::memcpy(line.text, piece.bytes, length);
    }
    line.text[length] = static_cast<char>(FormFeed);
    line.length = static_cast<std::uint16_t>(length + (piece.formFeed ? 1 : 0));
}

[[gnu::always_inline]] inline void Deliver(std::string_view& line, const Piece& piece) {
    const auto length = static_cast<std::size_t>(piece.length);
    const char* bytes = reinterpret_cast<const char*>(piece.bytes);
    if (!piece.formFeed || bytes[length] == static_cast<char>(FormFeed)) [[likely]] {
        line = std::string_view(bytes, length + (piece.formFeed ? 1 : 0));
    } else {
        // Bytes were stripped before the form feed: the line is not in the buffer as it is.
        std::memcpy(viewCopy, bytes, length);
        viewCopy[length] = static_cast<char>(FormFeed);
        line = std::string_view(viewCopy, length + 1);
    }
}

// A read that does not take the fast path: closed or at the end, the first read, a refill.
template <typename Line>
[[gnu::noinline]] platform::Status ReadSlowly(Line& line, bool& atEnd, LinePiece& kind,
                                              std::int32_t max) {
    if (!tb.isOpen || tb.atEnd) {
        kind = Advance(kind, true);
        atEnd = true;
        return {};
    }
    // Make sure a whole piece and two bytes more are in the buffer before scanning: a CR at the
    // limit then finds its LF, and that LF is not the last byte in the buffer while the file goes
    // on, so a piece never has to guess whether text follows it (the file's last byte may be
    // a SUB that is dropped).
    if ((!tb.exhausted && tb.bufEnd - tb.lineStart + 1 <= max + 1) || !tb.primed) {
        const platform::Status status = Refill();
        tb.primed = true;
        if (!status) {
            tb.atEnd = true;
            atEnd = true;
            SetGate();
            return status;
        }
        if (tb.lineStart > tb.bufEnd) {
            // The source held nothing but its end-of-file mark (or shrank): an empty last line.
            tb.atEnd = true;
            SetGate();
            Deliver(line, Piece{tb.buf, 0, false});
            kind = Advance(kind, true);
            atEnd = true;
            return {};
        }
        tb.atEnd = false; // text is left; the end comes with its last byte
    }
    SetGate();
    Piece piece = TakePiece(PieceEnd(max), kind);
    if (tb.atEnd) CutAtSub(piece);
    Deliver(line, piece);
    atEnd = tb.atEnd;
    return {};
}

// A piece that is not a plain line ending in LF within the maximum, or one whose end is not the
// next listed.
template <typename Line>
[[gnu::noinline]] platform::Status TakeOther(Line& line, bool& atEnd, LinePiece& kind,
                                             std::int32_t max) {
    Piece piece = TakePiece(PieceEnd(max), kind);
    if (tb.atEnd) CutAtSub(piece);
    Deliver(line, piece);
    atEnd = tb.atEnd;
    return {};
}

// The next piece into line, or at the end or on a read error nothing (line stays as it was).
// Inlined into every form of ReadTextLine, so that a line costs the caller's call only. The usual
// line calls nothing (the listing goes on in the longer way), so its path keeps to scratch
// registers and saves next to none.
template <typename Line>
[[gnu::always_inline]] inline platform::Status Read(Line& line, bool& atEnd, LinePiece& kind,
                                                    std::uint16_t maxLen) {
    const std::int32_t lineStart = tb.lineStart;
    const std::int32_t max = maxLen;
    if (static_cast<std::uint32_t>(max - 1) >= TextLineMax || lineStart + max >= fastBelow)
        [[unlikely]] {
        return ReadSlowly(line, atEnd, kind, std::clamp<std::int32_t>(max, 1, TextLineMax));
    }
    // The usual line ends at the next end listed, within the maximum, in LF (and text follows
    // it, as the buffer holds more than a piece).
    const std::int32_t cur = lineEnds.Next();
    const auto length0 = static_cast<std::uint32_t>(cur - lineStart);
    const std::uint8_t* start = tb.buf + lineStart;
    if (length0 >= static_cast<std::uint32_t>(max) || start[length0] != LineFeed) [[unlikely]] {
        return TakeOther(line, atEnd, kind, max);
    }
    lineEnds.PassNext();
    auto length = static_cast<std::int32_t>(length0);
    if (length > 0 && start[length - 1] == CarriageReturn) [[likely]] --length;
    while (length > 0 && Stripped(start[length - 1]))
        --length;
    tb.lineStart = tb.cur = cur + 1;
    kind = Advance(kind, true);
    Deliver(line, Piece{start, length, false});
    atEnd = false;
    return {};
}

bool Begin(const TextSource& source, std::int32_t reserve) {
    if (source.size < 1 || source.read == nullptr) return false;
    const std::size_t largest = platform::LargestFreeBlock();
    const std::int64_t free =
        static_cast<std::int64_t>(std::min<std::size_t>(
            largest, static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max() / 2))) -
        reserve;
    if (free < TextBufferFloor) return false;
    const std::int64_t size = std::min({source.size, TextBufferMax, free});
    auto* buf = static_cast<std::uint8_t*>(platform::Allocate(static_cast<std::size_t>(size)));
    if (buf == nullptr) return false;
    tb.source = source;
    tb.remaining = source.size;
    tb.bufSize = static_cast<std::uint16_t>(size);
    tb.buf = buf;
    tb.bufEnd = tb.bufSize - 1;
    tb.cur = tb.lineStart = tb.bufEnd + 1; // the whole buffer counts as consumed
    tb.isOpen = true;
    tb.exhausted = false;
    tb.atEnd = false;
    SetGate();
    return true;
}

platform::Result<std::size_t> ReadFromFile(void* context, std::uint8_t* dest, std::size_t count) {
    return platform::ReadBytes(*static_cast<platform::DosFile*>(context), dest, count);
}

platform::Result<std::size_t> ReadFromMemory(void* context, std::uint8_t* dest, std::size_t count) {
    auto& text = *static_cast<MemoryText*>(context);
    const std::size_t n =
        std::min(count, text.bytes.size() - std::min(text.offset, text.bytes.size()));
    if (n > 0) std::memcpy(dest, text.bytes.data() + text.offset, n);
    text.offset += n;
    return n;
}

} // namespace

void ResetTextBuffer() {
    if (tb.buf != nullptr) platform::Release(tb.buf, tb.bufSize);
    tb = TextBuffer{};
    SetGate();
}

bool OpenTextSource(const TextSource& source, std::int32_t reserve) {
    if (tb.isOpen) return false;
    ResetTextBuffer();
    return Begin(source, reserve);
}

bool OpenTextBuffer(platform::DosFile& file, std::int32_t reserve) {
    if (tb.isOpen) return false;
    ResetTextBuffer();
    if (file.IsOpen()) (void)platform::Close(file);
    auto opened = platform::OpenFile(file.name, platform::OpenMode::ReadOnly, 1);
    if (!opened) return false;
    file = std::move(opened.Value());
    auto size = platform::SizeOf(file);
    const std::int64_t bytes = size ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                          size.Value(), std::numeric_limits<std::int64_t>::max()))
                                    : 0;
    if (!Begin(TextSource{bytes, &file, ReadFromFile}, reserve)) {
        (void)platform::Close(file);
        return false;
    }
    return true;
}

platform::Status ReadTextLine(std::string& line, bool& atEnd, LinePiece& piece,
                              std::uint16_t maxLen) {
    return Read(line, atEnd, piece, maxLen);
}

platform::Status ReadTextLine(TextLine& line, bool& atEnd, LinePiece& piece, std::uint16_t maxLen) {
    return Read(line, atEnd, piece, maxLen);
}

platform::Status ReadTextLine(std::string_view& line, bool& atEnd, LinePiece& piece,
                              std::uint16_t maxLen) {
    return Read(line, atEnd, piece, maxLen);
}

void CloseTextSource() {
    ResetTextBuffer();
}

void CloseTextBuffer(platform::DosFile& file) {
    (void)platform::Close(file);
    ResetTextBuffer();
}

const TextBuffer& TextBufferState() {
    return tb;
}

TextSource MemorySource(MemoryText& text) {
    return TextSource{
        static_cast<std::int64_t>(text.bytes.size() - std::min(text.offset, text.bytes.size())),
        &text, ReadFromMemory};
}

} // namespace toolkit
