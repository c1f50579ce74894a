/*
 * Reads bytes in blocks from a file or from memory and turns them into prepared lines.
 * ReadDataLine draws raw lines from ReadRawLine, which looks at bytes through Peek, and Peek calls
 * Fill when the buffer is used up. The position and the end state live in DataFile, so one object
 * must serve the whole read.
 */
#include "printerdata/data_lines.h"

#include <algorithm>
#include <cstring>

#include "printerdata/printer_data.h"

namespace printerdata {

namespace {

constexpr std::uint8_t Cr = 13, Lf = 10, Sub = 26;

platform::Result<std::size_t> ReadFromFile(void* context, std::uint8_t* dest, std::size_t count) {
    return platform::ReadBytes(*static_cast<platform::DosFile*>(context), dest, count);
}

platform::Result<std::size_t> ReadFromMemory(void* context, std::uint8_t* dest, std::size_t count) {
    auto& memory = *static_cast<MemoryBytes*>(context);
    const std::size_t n = std::min(count, memory.bytes.size() - memory.offset);
    std::memcpy(dest, memory.bytes.data() + memory.offset, n);
    memory.offset += n;
    return n;
}

// Call only when the buffer is used up, as its contents are overwritten. A failed read also sets
// ended, so callers see an ordinary end of file unless they check failed.
bool Fill(DataFile& file) {
    if (file.ended) return false;
    file.next = file.filled = 0;
    platform::Result<std::size_t> got =
        file.source.read(file.source.context, file.buffer.data(), file.buffer.size());
    if (!got) file.failed = true;
    if (!got || got.Value() == 0) {
        file.ended = true;
        return false;
    }
    file.filled = got.Value();
    return true;
}

// The next byte without taking it; nothing at the end of the file.
std::optional<std::uint8_t> Peek(DataFile& file) {
    if (file.next == file.filled && !Fill(file)) return std::nullopt;
    const std::uint8_t b = file.buffer[file.next];
    if (b == Sub) {
        file.ended = true;
        // Dropping the rest of the buffer sends later calls to Fill, which refuses once ended is
        // set.
        file.next = file.filled;
        return std::nullopt;
    }
    return b;
}

bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool StartsText(char c) {
    return c == '#' || c == '$' || c == '@' || IsLetterOrDigit(c);
}

} // namespace

DataSource FileSource(platform::DosFile& file) {
    return {&file, ReadFromFile};
}

DataSource MemorySource(MemoryBytes& memory) {
    return {&memory, ReadFromMemory};
}

std::optional<std::string> ReadRawLine(DataFile& file) {
    // Tells the end of the file from an empty line, which returns an empty string.
    if (!Peek(file)) return std::nullopt;
    std::string line;
    for (;;) {
        const std::optional<std::uint8_t> b = Peek(file);
        if (!b) break;
        ++file.next;
        if (*b == Lf) break;
        if (*b == Cr) {
            // Peek refills if needed, so a CR LF pair split between two blocks still ends just one
            // line.
            if (Peek(file) == Lf) ++file.next;
            break;
        }
        if (line.size() < DataLineMax) line += static_cast<char>(*b);
    }
    return line;
}

std::string PrepareDataLine(std::string line, bool charMode) {
    const std::size_t semicolon = line.find(';');
    if (semicolon != std::string::npos &&
        (!charMode || semicolon == 0 || line[semicolon - 1] != '\\'))
        line.erase(semicolon);
    std::size_t skip = 0;
    if (charMode) {
        while (skip < line.size() && line[skip] == ' ')
            ++skip;
    } else {
        while (skip < line.size() && !StartsText(line[skip]))
            ++skip;
    }
    line.erase(0, skip);
    return line;
}

std::string ReadDataLine(DataFile& file, bool charMode) {
    while (std::optional<std::string> raw = ReadRawLine(file)) {
        std::string line = PrepareDataLine(std::move(*raw), charMode);
        // Lines that held only a comment or clutter are passed over, since an empty result means
        // the end.
        if (!line.empty()) return line;
    }
    return {};
}

} // namespace printerdata
