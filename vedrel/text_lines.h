// Small text files (header files, block headers, ZEM.ID, list files) read line by line as a
// DOS text read gives them: a line ends at CR LF, LF or a lone CR; a SUB (Ctrl-Z) ends the file;
// a line longer than the caller's maximum keeps its first characters and the rest of it is
// skipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_file.h"
#include "toolkit/textreader.h"

namespace vedrel {

inline constexpr std::size_t TextLineMax = 255;

// One file (or bytes in memory) being read. Closes its file when it goes out of scope, so every
// way out of a reading routine leaves nothing open.
struct TextLines {
    TextLines() = default;
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;
    ~TextLines();

    platform::DosFile file;
    toolkit::TextSource source;
    std::array<std::uint8_t, 4096> buffer{};
    std::size_t next = 0, filled = 0;
    bool ended = false; // no more bytes: end of the source, a SUB, or a failed read
};

// Opens the named file for reading. False when it cannot be opened or is not a regular file (a
// device or a pipe could be read without end).
bool OpenTextLines(TextLines& lines, std::string_view name);
// Reads from any source instead (bytes in memory for tests and fuzz targets).
void OpenTextLines(TextLines& lines, const toolkit::TextSource& source);

// True when no text is left: the end of the source or a SUB comes next.
bool TextLinesAtEnd(TextLines& lines);
// The next line without its line end, cut to maxLen characters; empty at the end.
std::string ReadTextLine(TextLines& lines, std::size_t maxLen = TextLineMax);

void CloseTextLines(TextLines& lines);

} // namespace vedrel
