// The lines of a printer-data file: read through one block buffer, cut to 80 characters, and
// prepared (comments cut, leading clutter removed) before the loader looks at them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_file.h"
#include "platform/result.h"

namespace printerdata {

// Where the bytes come from: an open file normally, memory in tests and the fuzzer. read fills
// dest with up to count bytes and says how many; 0 means the source has ended.
struct DataSource {
    void* context = nullptr;
    platform::Result<std::size_t> (*read)(void* context, std::uint8_t* dest,
                                          std::size_t count) = nullptr;
};
DataSource FileSource(platform::DosFile& file);
// view must outlive the source; its offset moves on as bytes are read.
struct MemoryBytes {
    std::string_view bytes;
    std::size_t offset = 0;
};
DataSource MemorySource(MemoryBytes& memory);

// A text file being read line by line. A line ends at CR LF, LF or a lone CR; a SUB (Ctrl-Z)
// ends the file, as it does a DOS text file.
struct DataFile {
    DataSource source;
    std::array<std::uint8_t, 4096> buffer{};
    std::size_t next = 0, filled = 0;
    bool ended = false;  // no more bytes: end of the source, a SUB, or a failed read
    bool failed = false; // a read failed
};

// The next line with its line end taken off, cut to its first 80 characters (the rest of the
// line is skipped); nullopt at the end of the file.
std::optional<std::string> ReadRawLine(DataFile& file);

// What ReadDataLine makes of one line: without charMode, the text before the first ";", less
// everything before the first "#", "$", "@", digit or letter; with charMode, the first ";" cuts
// only when nothing or no "\" stands before it, and only leading spaces go.
std::string PrepareDataLine(std::string line, bool charMode);

// The next meaningful line, prepared for the notation: empty only at the end of the file.
std::string ReadDataLine(DataFile& file, bool charMode);

} // namespace printerdata
