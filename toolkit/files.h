// File routines that report every failure by result and never stop the program.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_file.h"
#include "platform/result.h"

namespace toolkit {

// File names longer than this are cut to it, as the routines' name strings hold no more.
inline constexpr std::size_t FileNameMax = 80;

// Seeks to the end of the open file f and writes the characters of s.
platform::Status AppendToFile(platform::DosFile& f, std::string_view s);
// The same with CR LF after s; a text longer than 252 characters and its CR LF go out as two
// writes, a shorter one as one.
platform::Status AppendLineToFile(platform::DosFile& f, std::string_view s);

// The size of the named file in bytes, or -1 when it cannot be opened.
std::int64_t FileSizeOf(std::string_view name);

// Opens the named file for reading only, with records of 1 byte when byteRecords, else 128.
// A file f still holds open is closed first. On failure f stays closed; IoResult() is the code.
platform::Status OpenForReading(platform::DosFile& f, std::string_view name, bool byteRecords);

// Close f and give the I/O result; closing a file that is not open gives "file not open".
platform::Status CloseFile(platform::DosFile& f);
// Text files are DosFiles here too (their writers flush before they close).
platform::Status CloseText(platform::DosFile& t);

// True when the named file can be opened for reading; it is closed again at once.
bool TextFileExists(std::string_view name);

} // namespace toolkit
