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

bool Stripped(std::uint8_t b) {
    return b == Tab || b == LineFeed || b == CarriageReturn || b == Sub;
}

LinePiece Advance(LinePiece old, bool complete) {
    const bool inLine = old == LinePiece::FirstPiece || old == LinePiece::MiddlePiece;
    if (inLine) return complete ? LinePiece::LastPiece : LinePiece::MiddlePiece;
    return complete ? LinePiece::WholeLine : LinePiece::FirstPiece;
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

// The piece from lineStart to cur into line; moves past it and updates piece.
void TakePiece(std::string& line, LinePiece& piece) {
    const std::uint8_t* start = tb.buf + tb.lineStart;
    std::int32_t length = tb.cur - tb.lineStart + 1;
    bool terminated = false;
    bool formFeed = false;
    switch (start[length - 1]) {
    case LineFeed:
        terminated = true;
        break;
    case FormFeed:
        terminated = formFeed = true;
        --length;
        break;
    case CarriageReturn:
        // A CR ends a line only with its LF, which is then consumed with the line.
        if (tb.cur < tb.bufEnd && tb.buf[tb.cur + 1] == LineFeed) {
            terminated = true;
            ++tb.cur;
        }
        break;
    default:
        break;
    }
    if (terminated) {
        while (length > 0 && Stripped(start[length - 1]))
            --length;
    }
    line.assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(length));
    if (formFeed) line.push_back(static_cast<char>(FormFeed));
    if (tb.exhausted && tb.cur == tb.bufEnd) {
        tb.atEnd = true;
    } else {
        ++tb.cur;
    }
    tb.lineStart = tb.cur;
    piece = Advance(piece, terminated || tb.atEnd);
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
    if (!tb.isOpen || tb.atEnd) {
        piece = Advance(piece, true);
        atEnd = true;
        return {};
    }
    const std::int32_t max = std::clamp<std::int32_t>(maxLen, 1, TextLineMax);
    // Make sure a whole piece and two bytes more are in the buffer before scanning: a CR at the
    // limit then finds its LF, and that LF is not the last byte in the buffer while the file goes
    // on, so a piece never has to guess whether text follows it (the file's last byte may be
    // a SUB that is dropped).
    if ((!tb.exhausted && tb.bufEnd - tb.lineStart + 1 <= max + 1) || !tb.primed) {
        if (auto status = Refill(); !status) {
            tb.atEnd = true;
            atEnd = true;
            return status;
        }
    }
    tb.primed = true;
    if (tb.lineStart > tb.bufEnd) {
        // The source held nothing but its end-of-file mark (or shrank): an empty last line.
        tb.atEnd = true;
        line.clear();
        piece = Advance(piece, true);
        atEnd = true;
        return {};
    }
    tb.atEnd = false; // text is left; the end comes with its last byte

    // The piece ends at the first LF or FF, or at the limit. Short of both it ends with the text:
    // while the file goes on, the buffer holds more than the piece.
    const std::int32_t limit = tb.lineStart + max - 1;
    const std::int32_t scanEnd = std::min(limit, tb.bufEnd);
    const std::int32_t hit = lineEnds.Find(tb.cur, scanEnd);
    tb.cur = hit >= 0 ? hit : scanEnd;
    TakePiece(line, piece);
    if (tb.atEnd) {
        // Anything behind a SUB in the last line is not text.
        if (const auto sub = line.find(static_cast<char>(Sub)); sub != std::string::npos) {
            line.resize(sub);
        }
    }
    atEnd = tb.atEnd;
    return {};
}

platform::Status ReadTextLine(platform::DosFile&, std::string& line, bool& atEnd, LinePiece& piece,
                              std::uint16_t maxLen) {
    return ReadTextLine(line, atEnd, piece, maxLen);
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
