/*
 * Delivers text line by line from a buffer refilled through a source callback, so files and memory
 * are read alike. Fill loads a block, Peek shows the next byte without taking it, and ReadTextLine
 * moves past it. Once ended is set, nothing more is read until the object is closed or reopened.
 * An empty line and the end both give an empty string, so callers need TextLinesAtEnd to tell them
 * apart.
 */
#include "vedrel/text_lines.h"

#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace vedrel {

namespace {

constexpr std::uint8_t Cr = 13, Lf = 10, Sub = 26;

platform::Result<std::size_t> ReadFromFile(void* context, std::uint8_t* dest, std::size_t count) {
    return platform::ReadBytes(*static_cast<platform::DosFile*>(context), dest, count);
}

bool Fill(TextLines& lines) {
    if (lines.ended || !lines.source.read) {
        lines.ended = true;
        return false;
    }
    lines.next = lines.filled = 0;
    platform::Result<std::size_t> got =
        lines.source.read(lines.source.context, lines.buffer.data(), lines.buffer.size());
    // A failed read ends the text, as the end of a damaged file would.
    if (!got || got.Value() == 0) {
        lines.ended = true;
        return false;
    }
    lines.filled = got.Value();
    return true;
}

// The next byte without taking it; false at the end of the text.
bool Peek(TextLines& lines, std::uint8_t& b) {
    if (lines.next == lines.filled && !Fill(lines)) return false;
    b = lines.buffer[lines.next];
    if (b == Sub) {
        // With the buffer marked as used up, the next Peek goes to Fill, which refuses because
        // ended is set; bytes after the SUB stay unread.
        lines.ended = true;
        lines.next = lines.filled;
        return false;
    }
    return true;
}

} // namespace

TextLines::~TextLines() {
    CloseTextLines(*this);
}

bool OpenTextLines(TextLines& lines, std::string_view name) {
    CloseTextLines(lines);
    if (!platform::IsRegularFile(toolkit::CutTo(name, toolkit::FileNameMax))) return false;
    if (!toolkit::OpenForReading(lines.file, name, true)) return false;
    lines.source = toolkit::TextSource{0, &lines.file, ReadFromFile};
    return true;
}

void OpenTextLines(TextLines& lines, const toolkit::TextSource& source) {
    CloseTextLines(lines);
    lines.source = source;
}

bool TextLinesAtEnd(TextLines& lines) {
    std::uint8_t b = 0;
    return !Peek(lines, b);
}

std::string ReadTextLine(TextLines& lines, std::size_t maxLen) {
    std::string line;
    std::uint8_t b = 0;
    while (Peek(lines, b)) {
        ++lines.next;
        if (b == Lf) break;
        if (b == Cr) {
            // Peek refills when needed, so a CR LF pair split between two blocks still counts as
            // one line end.
            if (Peek(lines, b) && b == Lf) ++lines.next;
            break;
        }
        // Bytes beyond maxLen are taken but not kept, so the next call starts at the next line.
        if (line.size() < maxLen) line += static_cast<char>(b);
    }
    return line;
}

void CloseTextLines(TextLines& lines) {
    if (lines.file.IsOpen()) (void)toolkit::CloseFile(lines.file);
    // Clearing the state lets both OpenTextLines functions reuse the object.
    lines.source = {};
    lines.next = lines.filled = 0;
    lines.ended = false;
}

} // namespace vedrel
