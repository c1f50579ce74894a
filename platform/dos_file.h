// DOS file handles: open, create, read, write, seek, close, rename, delete, size, time stamp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

enum class OpenMode { ReadOnly, WriteOnly, ReadWrite };

// An open file. RecordSize is the Pascal untyped-file record size: ReadRecords/WriteRecords
// count in records of that many bytes; the byte calls ignore it.
struct DosFile {
    int fd = -1;
    std::uint16_t recordSize = 128;
    std::string name; // the DOS name it was opened under, for messages
    bool IsOpen() const { return fd >= 0; }
};

// Opens an existing file (names resolve case-insensitively).
Result<DosFile> OpenFile(std::string_view dosName, OpenMode mode, std::uint16_t recordSize = 128);
// Creates or truncates a file for writing (and reading); new names are created lower case.
Result<DosFile> CreateFile(std::string_view dosName, std::uint16_t recordSize = 128);
// Reads up to count bytes; a short count means end of file. Retries EINTR.
Result<std::size_t> ReadBytes(DosFile& file, void* buffer, std::size_t count);
// Writes all count bytes or fails (disk full counts as a write failure).
Status WriteBytes(DosFile& file, const void* data, std::size_t count);
Status WriteBytes(DosFile& file, std::string_view data);
Status Seek(DosFile& file, std::uint64_t byteOffset);
Status SeekToEnd(DosFile& file);
Result<std::uint64_t> SizeOf(const DosFile& file);
Status Close(DosFile& file);

Status RenameFile(std::string_view fromDosName, std::string_view toDosName);
Status DeleteFile(std::string_view dosName);

// Modification time in local time, split as DOS keeps it.
struct DosDateTime {
    std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
Result<DosDateTime> FileDateTime(std::string_view dosName);
// The packed DOS form: date = (year-1980)<<9 | month<<5 | day; time = hour<<11 | min<<5 | sec/2.
std::uint32_t PackDosDateTime(const DosDateTime& when);

} // namespace platform
