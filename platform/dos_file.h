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
    // A running executable cannot be opened for writing on Linux (text file busy): the handle
    // then writes a copy, which Close renames over the original (mode and size kept).
    std::string copyHostPath, originalHostPath;
    // A FIFO written to: non-blocking, its writes wait for room watching keys and signals.
    bool fifoOutput = false;
    bool IsOpen() const { return fd >= 0; }
};

// Opens an existing file (names resolve case-insensitively). A FIFO opened for reading waits
// for input without blocking the keyboard: Esc or Ctrl-C typed meanwhile ends the wait (here
// and in ReadBytes) with DiskReadError and the system error ECANCELED, the key left waiting. A directory cannot be opened
// (AccessDenied); a missing file is FileNotFound, a missing directory on the way PathNotFound,
// as is an unknown drive.
Result<DosFile> OpenFile(std::string_view dosName, OpenMode mode, std::uint16_t recordSize = 128);
// The same for a name whose host path is known already (a file search's match): no lookup.
Result<DosFile> OpenHostFile(std::string_view dosName, const std::string& hostPath, OpenMode mode,
                             std::uint16_t recordSize);
// Creates or truncates a file for writing (and reading); new names are created lower case.
// An existing FIFO is opened for writing only, and only when a reader has it open (else
// DriveNotReady with ENXIO, at once). Its writes wait for room as long as the reader reads:
// Esc or Ctrl-C typed meanwhile ends the wait with DiskWriteError and ECANCELED, one of the
// exit chain's signals with EINTR, the reader going away with EPIPE; from a signal handler
// they never wait. The same holds when OpenFile opens a FIFO for writing.
Result<DosFile> CreateFile(std::string_view dosName, std::uint16_t recordSize = 128);
// Reads up to count bytes; a short count means end of file. Retries EINTR.
Result<std::size_t> ReadBytes(DosFile& file, void* buffer, std::size_t count);
// Reads up to count bytes of a regular file from byte offset on, leaving the position of the
// handle as it was; a short count means end of file. Several threads may read one handle so.
Result<std::size_t> ReadBytesAt(const DosFile& file, std::uint64_t offset, void* buffer,
                                std::size_t count);
// Writes all count bytes or fails (disk full counts as a write failure).
Status WriteBytes(DosFile& file, const void* data, std::size_t count);
Status WriteBytes(DosFile& file, std::string_view data);
Status Seek(DosFile& file, std::uint64_t byteOffset);
Status SeekToEnd(DosFile& file);
Result<std::uint64_t> SizeOf(const DosFile& file);
// The byte offset of the next read or write.
Result<std::uint64_t> Position(const DosFile& file);
// Closes the handle (fd becomes -1 either way); FileNotOpen when it was not open.
Status Close(DosFile& file);
// Cuts the file at the position of the next write, as DOS does for a write of no bytes: what
// lies beyond goes. No heap and only system calls, so a signal handler may call it.
Status CutAtPosition(DosFile& file);
// True when the open handle is a regular file (not a FIFO, a device or a socket).
bool IsRegularFile(const DosFile& file);

// Untyped-file block transfers in records of recordSize bytes (a record size of 0 counts as 1).
// ReadRecords gives the number of whole records read: fewer than asked means end of file, and
// the bytes of a last partial record are in buffer as well. WriteRecords writes all or fails.
Result<std::size_t> ReadRecords(DosFile& file, void* buffer, std::size_t records);
Status WriteRecords(DosFile& file, const void* data, std::size_t records);
Status SeekRecord(DosFile& file, std::uint64_t record);

// Renames within a drive; as on DOS an existing target is not replaced (AccessDenied).
Status RenameFile(std::string_view fromDosName, std::string_view toDosName);
// Deletes a file; a directory is AccessDenied.
Status DeleteFile(std::string_view dosName);

// True when the name is an existing regular file once symbolic links are followed (not a
// directory, device, pipe or socket). It is never opened, so asking about a pipe cannot block.
bool IsRegularFile(std::string_view dosName);

// Modification time in local time, split as DOS keeps it.
struct DosDateTime {
    std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
Result<DosDateTime> FileDateTime(std::string_view dosName);
// A POSIX time (seconds since 1970) in local time.
DosDateTime LocalDateTimeOf(std::int64_t unixSeconds);
// The packed DOS form, date in the high word and time in the low word:
// date = (year-1980)<<9 | month<<5 | day; time = hour<<11 | min<<5 | sec/2.
// Years outside 1980..2107 are held at the nearer end.
std::uint32_t PackDosDateTime(const DosDateTime& when);
DosDateTime UnpackDosDateTime(std::uint32_t packed);

} // namespace platform
