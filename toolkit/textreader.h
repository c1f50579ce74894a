// The buffered text reader: a text file line by line through one large buffer filled with block
// reads. A form feed ends a line as a line feed does and stays as the line's last character;
// lines longer than the caller's maximum come in pieces; trailing TAB, CR, LF and SUB go from
// every terminated line; a SUB at the very end of the file, and anything behind a SUB in the
// last line, is not text. One reader per program, one file at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_file.h"
#include "platform/result.h"

namespace toolkit {

// Which piece of a line the last read returned. The caller sets WholeLine before the first read
// of a run of files and keeps the value between calls; the reader never resets it.
enum class LinePiece : std::uint8_t {
    FirstPiece = 0,  // the line was cut at the maximum and continues; this piece begins it
    MiddlePiece = 1, // inside a line begun in an earlier piece, still continuing
    LastPiece = 2,   // the end of a line begun in an earlier piece
    WholeLine = 3,   // a complete line that began and ended in this piece
};

// The buffer is never larger than this (60 KiB, under the 64 KiB segment of the PC) ...
inline constexpr std::int64_t TextBufferMax = 61440;
// ... and an open fails when less than this would be left for it after the caller's reserve.
inline constexpr std::int64_t TextBufferFloor = 512;
// A returned line holds at most this many characters (a ShortString).
inline constexpr std::uint16_t TextLineMax = 255;

// A line held as the callers hold it: up to TextLineMax characters in a fixed buffer (the bytes
// past length are unspecified).
struct TextLine {
    std::uint16_t length = 0;
    char text[TextLineMax + 1];
    std::string_view View() const { return {text, length}; }
};

// Where the reader's blocks come from: a file normally, bytes in memory in tests. `read` fills
// dest with up to count bytes and says how many; fewer than count means the source has ended.
struct TextSource {
    std::int64_t size = 0; // bytes the source holds
    void* context = nullptr;
    platform::Result<std::size_t> (*read)(void* context, std::uint8_t* dest,
                                          std::size_t count) = nullptr;
};

// The reader's state. Positions are byte indices into buf; between calls lineStart == cur and
// lineStart <= bufEnd + 1.
struct TextBuffer {
    bool isOpen = false;    // a source is open and buf allocated
    bool primed = false;    // the first fill after opening has been done
    bool exhausted = false; // the last bytes of the source are in buf
    bool atEnd = true;      // no further text can be returned
    std::uint16_t bufSize = 0;
    std::int64_t remaining = 0; // bytes of the source not yet read into buf
    std::uint8_t* buf = nullptr;
    std::int32_t lineStart = 0; // first byte of the line or piece being built
    std::int32_t cur = 0;       // scan position
    std::int32_t bufEnd = -1;   // last valid byte
    TextSource source;
};

// Closed state: nothing open, atEnd true. Gives back a buffer still held.
void ResetTextBuffer();

// Opens file (its name already set by the caller) for reading and allocates the buffer: as large
// as the file, at most TextBufferMax, at most the largest free heap block less `reserve`.
// False, with nothing changed, when the reader is already open; false, with file closed, when the
// file cannot be opened or sized, is empty, or less than TextBufferFloor bytes would be left.
// file must stay where it is until CloseTextBuffer: the reader reads through it.
bool OpenTextBuffer(platform::DosFile& file, std::int32_t reserve);
// The same over any source (bytes in memory for tests and the fuzzer).
bool OpenTextSource(const TextSource& source, std::int32_t reserve);

// The next line or piece in `line`: at most maxLen characters (1..255; other values are taken as
// the nearest) before a kept form feed. atEnd is true when this is the last text of the file; it
// is valid and must be processed. Once at the end (or while closed) a read returns at once with
// atEnd true and line unchanged. piece is updated on every call. A failed block read is returned
// as an I/O error (the caller ends the program); the reader then stays at its end. A file that
// holds nothing but its end-of-file mark gives one empty line.
platform::Status ReadTextLine(std::string& line, bool& atEnd, LinePiece& piece,
                              std::uint16_t maxLen);
// The same into a fixed buffer, without allocation.
platform::Status ReadTextLine(TextLine& line, bool& atEnd, LinePiece& piece, std::uint16_t maxLen);
// The same as a view, without a copy: valid until the next read or the close; the last line
// (atEnd true) stays valid until the close.
platform::Status ReadTextLine(std::string_view& line, bool& atEnd, LinePiece& piece,
                              std::uint16_t maxLen);
// The same for callers that name the file; the reader reads the file it was opened with.
template <typename Line>
platform::Status ReadTextLine(platform::DosFile&, Line& line, bool& atEnd, LinePiece& piece,
                              std::uint16_t maxLen) {
    return ReadTextLine(line, atEnd, piece, maxLen);
}

// Closes file (its I/O result is discarded), releases the buffer and resets the reader.
void CloseTextBuffer(platform::DosFile& file);
// Releases the buffer and resets the reader, for a reader opened over a source.
void CloseTextSource();

// The reader's state, for inspection.
const TextBuffer& TextBufferState();

// Bytes in memory as a source: reads go front to back from offset.
struct MemoryText {
    std::string_view bytes;
    std::size_t offset = 0;
};
TextSource MemorySource(MemoryText& text);

} // namespace toolkit
