#include "platform/dos_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/dos_name.h"
#include "platform/exit_chain.h"
#include "platform/fd_io.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/watched_write.h"

namespace platform {

namespace {

constexpr std::size_t CopyChunk = 64 * 1024;

bool ParentIsDirectory(const std::string& hostPath) {
    std::size_t slash = hostPath.rfind('/');
    // The parent of "/data/in/a.txt" is "/data/in", that of "/a.txt" is "/", and a bare "a.txt"
    // lies in ".".
    std::string parent = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : hostPath.substr(0, slash);
    struct stat info {};
    return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// DOS tells a missing file (2) from a missing directory on the way to it (3).
Failure NameFailure(int err, const std::string& hostPath) {
    // For a missing "/data/in/a.txt" the answer depends on "/data/in": if that is no directory the
    // path is at fault, otherwise the file. The errno comes in by value because the stat made here
    // may overwrite the global one.
    if (err == ENOENT && !ParentIsDirectory(hostPath)) return {DosError::PathNotFound, err};
    return {DosErrorFromErrno(err, DosError::AccessDenied), err};
}

Failure UnknownDrive() {
    return {DosError::PathNotFound, 0};
}

Failure NotOpen() {
    return {DosError::FileNotOpen, 0};
}

// The path with every symbolic link resolved.
Result<std::string> RealPath(const std::string& hostPath) {
    // With a null buffer realpath allocates the result, which has to be freed once it is copied.
    char* resolved = ::realpath(hostPath.c_str(), nullptr);
    if (resolved == nullptr)
        return Failure{DosErrorFromErrno(errno, DosError::AccessDenied), errno};
    std::string path = resolved;
    std::free(resolved);
    return path;
}

// A busy executable: copy it beside itself, keep its mode, and hand out the copy for writing.
Result<int> OpenCopyOfBusyFile(const std::string& hostPath, std::string& copyPath) {
    int source = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return Failure{DosErrorFromErrno(errno, DosError::AccessDenied), errno};
    struct stat info {};
    std::size_t slash = hostPath.rfind('/');
    // The copy must lie in the same directory, hence on the same file system, because the rename
    // in Close cannot cross file systems. A bare name without a slash gives a pattern relative to
    // the working directory.
    std::string pattern =
        (slash == std::string::npos ? std::string() : hostPath.substr(0, slash + 1)) +
        ".platen-copy-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // When fstat fails no copy is made, since its mode would be unknown; errno then still holds
    // fstat's error for the branch below.
    int copy = ::fstat(source, &info) == 0 ? ::mkostemp(name.data(), O_CLOEXEC) : -1;
    if (copy < 0) {
        // Saved before close, which may change errno.
        int err = errno;
        ::close(source);
        return Failure{DosErrorFromErrno(err, DosError::AccessDenied), err};
    }
    std::vector<char> chunk(CopyChunk);
    int err = 0;
    for (;;) {
        ssize_t got = ::read(source, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        // A read error is kept in err and leaves the loop through the next line, as end of file
        // does with err still 0.
        if (got < 0) err = errno;
        if (got <= 0) break;
        err = WriteAllToFd(copy, chunk.data(), static_cast<std::size_t>(got));
        if (err != 0) break;
    }
    ::close(source);
    // mkostemp creates the file with mode 0600, so the original's permission bits are put back
    // here. This follows the writing because Linux may clear set-user-ID and set-group-ID bits
    // when a file is written.
    if (err == 0 && ::fchmod(copy, info.st_mode & 07777) != 0) err = errno;
    // The handle must start at the beginning, as a freshly opened file does, and not behind the
    // copied bytes.
    if (err == 0 && ::lseek(copy, 0, SEEK_SET) < 0) err = errno;
    if (err != 0) {
        ::close(copy);
        ::unlink(name.data());
        return Failure{DosErrorFromErrno(err, DosError::DiskWriteError), err};
    }
    copyPath = name.data();
    return copy;
}

// A FIFO read without blocking: waits until it has input or its writer has gone, watching the
// keyboard meanwhile, so that a FIFO nobody writes to never holds the program without a way
// out. 0, or ECANCELED when the user typed Esc or Ctrl-C (the key stays for the program).
int WaitForFifoInput(int fd) {
    bool hooksRun = false;
    for (;;) {
        pollfd input{fd, POLLIN, 0};
        // Each round lasts at most 50 ms, which bounds how long a typed key goes unnoticed. A FIFO
        // that has had no writer since it was opened reports nothing here, so the wait goes on
        // until one comes and writes or leaves.
        int ready = ::poll(&input, 1, 50);
        if (ready > 0) return 0; // input, or the writer hung up: the read says which
        if (ready < 0 && errno != EINTR) return errno;
        // The hooks run once per wait, and only after a first poll that brought nothing; input
        // that is already there skips them.
        if (!hooksRun) RunBeforeWaitHooks();
        hooksRun = true;
        if (StopKeyWaiting()) return ECANCELED;
    }
}

// A FIFO written to: opened without blocking, so that one nobody reads fails at once (ENXIO)
// instead of taking bytes that no one will see, and a full one never holds the program.
Result<DosFile> OpenFifoForWriting(DosFile file, const std::string& hostPath) {
    // The caller's flags are dropped on purpose: CreateFile asks for O_RDWR, and Linux opens a
    // FIFO that way even without a reader, so ENXIO would never be reported.
    file.fd = ::open(hostPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) return NameFailure(errno, hostPath);
    // A write to a FIFO whose reader has gone raises SIGPIPE, which by default ends the process
    // before EPIPE can be returned.
    KeepSigpipeFromKilling();
    file.fifoOutput = true;
    return file;
}

// A file to read is opened without blocking and looked at once open, which costs one call less
// per file than asking first. A FIFO with no writer yet must not hold the open: it waits for
// input watching the stop keys. A device gets its blocking reads back. On a regular file the
// flag changes nothing.
Result<DosFile> OpenForReading(DosFile file, const std::string& hostPath, int flags) {
    file.fd = ::open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) return NameFailure(errno, hostPath);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || S_ISREG(info.st_mode)) return file;
    if (S_ISDIR(info.st_mode)) {
        ::close(file.fd);
        return Failure{DosError::AccessDenied, EISDIR};
    }
    if (S_ISFIFO(info.st_mode)) {
        if (int err = WaitForFifoInput(file.fd); err != 0) {
            ::close(file.fd);
            return Failure{DosError::DiskReadError, err};
        }
        return file;
    }
    const int status = ::fcntl(file.fd, F_GETFL);
    if (status >= 0) (void)::fcntl(file.fd, F_SETFL, status & ~O_NONBLOCK);
    return file;
}

// From a signal handler nothing may wait: what the FIFO takes now goes out, the rest is lost.
int WriteToFifoNoWait(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        // The descriptor is non-blocking, so a full FIFO ends up here with EAGAIN instead of
        // waiting.
        if (written < 0) return errno;
        if (written == 0) return EIO;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

int WriteToFifo(int fd, const void* data, std::size_t count) {
    // The choice is made at each write, so a handle opened in normal running stops waiting as soon
    // as the exit chain runs for a signal.
    if (ExitChainRunsForSignal())
        return WriteToFifoNoWait(fd, static_cast<const char*>(data), count);
    std::size_t taken = 0;
    // A reader may rightly pause for long (a pager): only keys and signals end the wait.
    return WriteWatched(fd, data, count, taken, WaitsWithoutTimeOut);
}

Result<DosFile> OpenHost(std::string_view dosName, const std::string& hostPath, int flags,
                         std::uint16_t recordSize) {
    DosFile file;
    file.recordSize = recordSize;
    file.name = std::string(dosName);
    if ((flags & O_ACCMODE) == O_RDONLY) return OpenForReading(std::move(file), hostPath, flags);
    struct stat before {};
    if (::stat(hostPath.c_str(), &before) == 0 && S_ISFIFO(before.st_mode))
        return OpenFifoForWriting(std::move(file), hostPath);
    file.fd = ::open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
    if (file.fd < 0 && errno == ETXTBSY && (flags & O_ACCMODE) != O_RDONLY) {
        // The copy goes beside the file a symbolic link names and is renamed over that file,
        // so the link stays a link.
        Result<std::string> target = RealPath(hostPath);
        if (!target) return target.Error();
        Result<int> copy = OpenCopyOfBusyFile(*target, file.copyHostPath);
        if (!copy) return copy.Error();
        file.fd = *copy;
        file.originalHostPath = *target;
        if (flags & O_TRUNC) (void)::ftruncate(file.fd, 0);
        return file;
    }
    if (file.fd < 0) return NameFailure(errno, hostPath);
    struct stat info {};
    if (::fstat(file.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(file.fd);
        return Failure{DosError::AccessDenied, EISDIR};
    }
    return file;
}

std::size_t RecordBytes(const DosFile& file) {
    return file.recordSize == 0 ? 1 : file.recordSize;
}

} // namespace

Result<DosFile> OpenFile(std::string_view dosName, OpenMode mode, std::uint16_t recordSize) {
    // No value means an unknown drive. An empty name gives an empty path, which open refuses with
    // ENOENT and which then counts as a missing file in the working directory.
    std::optional<std::string> hostPath = HostPathForExisting(dosName);
    if (!hostPath) return UnknownDrive();
    int flags = mode == OpenMode::ReadOnly    ? O_RDONLY
                : mode == OpenMode::WriteOnly ? O_WRONLY
                                              : O_RDWR;
    return OpenHost(dosName, *hostPath, flags, recordSize);
}

Result<DosFile> OpenHostFile(std::string_view dosName, const std::string& hostPath, OpenMode mode,
                             std::uint16_t recordSize) {
    int flags = mode == OpenMode::ReadOnly    ? O_RDONLY
                : mode == OpenMode::WriteOnly ? O_WRONLY
                                              : O_RDWR;
    return OpenHost(dosName, hostPath, flags, recordSize);
}

Result<DosFile> CreateFile(std::string_view dosName, std::uint16_t recordSize) {
    std::optional<std::string> hostPath = HostPathForCreate(dosName);
    if (!hostPath) return UnknownDrive();
    return OpenHost(dosName, *hostPath, O_RDWR | O_CREAT | O_TRUNC, recordSize);
}

Result<std::size_t> ReadBytes(DosFile& file, void* buffer, std::size_t count) {
    if (!file.IsOpen()) return NotOpen();
    char* into = static_cast<char*>(buffer);
    std::size_t total = 0;
    // One read may bring less than asked, so the loop goes on until count is reached or a read
    // returns 0. On a FIFO that 0 means every writer has closed it; EAGAIN means a writer is still
    // there but has nothing to read yet.
    while (total < count) {
        ssize_t got = ::read(file.fd, into + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) { // a FIFO, opened so
            if (int err = WaitForFifoInput(file.fd); err != 0)
                return Failure{DosError::DiskReadError, err};
            continue;
        }
        if (got < 0) return Failure{DosErrorFromErrno(errno, DosError::DiskReadError), errno};
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

Result<std::size_t> ReadBytesAt(const DosFile& file, std::uint64_t offset, void* buffer,
                                std::size_t count) {
    if (!file.IsOpen()) return NotOpen();
    char* into = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got =
            ::pread(file.fd, into + total, count - total, static_cast<off_t>(offset + total));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failure{DosErrorFromErrno(errno, DosError::DiskReadError), errno};
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

Status WriteBytes(DosFile& file, const void* data, std::size_t count) {
    if (!file.IsOpen()) return NotOpen();
    int err =
        file.fifoOutput ? WriteToFifo(file.fd, data, count) : WriteAllToFd(file.fd, data, count);
    if (err != 0) return Failure{DosErrorFromErrno(err, DosError::DiskWriteError), err};
    return {};
}

Status WriteBytes(DosFile& file, std::string_view data) {
    return WriteBytes(file, data.data(), data.size());
}

Status Seek(DosFile& file, std::uint64_t byteOffset) {
    if (!file.IsOpen()) return NotOpen();
    // Going past the end is allowed: a later write there leaves a gap that reads as zeros. A FIFO
    // cannot seek and fails with ESPIPE.
    if (byteOffset > static_cast<std::uint64_t>(LLONG_MAX) ||
        ::lseek(file.fd, static_cast<off_t>(byteOffset), SEEK_SET) < 0)
        return Failure{DosErrorFromErrno(errno, DosError::DiskReadError), errno};
    return {};
}

Status SeekToEnd(DosFile& file) {
    if (!file.IsOpen()) return NotOpen();
    if (::lseek(file.fd, 0, SEEK_END) < 0)
        return Failure{DosErrorFromErrno(errno, DosError::DiskReadError), errno};
    return {};
}

Result<std::uint64_t> SizeOf(const DosFile& file) {
    if (!file.IsOpen()) return NotOpen();
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return Failure{DosErrorFromErrno(errno, DosError::DiskReadError), errno};
    return static_cast<std::uint64_t>(info.st_size);
}

Result<std::uint64_t> Position(const DosFile& file) {
    if (!file.IsOpen()) return NotOpen();
    // Moving by 0 from the current place changes nothing and returns the offset; on a FIFO it
    // fails.
    off_t at = ::lseek(file.fd, 0, SEEK_CUR);
    if (at < 0) return Failure{DosErrorFromErrno(errno, DosError::DiskReadError), errno};
    return static_cast<std::uint64_t>(at);
}

Status Close(DosFile& file) {
    if (!file.IsOpen()) return NotOpen();
    // Linux closes the descriptor even when close reports an error, so it is never retried.
    int err = ::close(file.fd) == 0 ? 0 : errno;
    file.fd = -1;
    file.fifoOutput = false;
    if (!file.copyHostPath.empty()) {
        // The rename replaces the original in one step while the running program keeps its old
        // file. If close reported an error the rename is left out, and the copy is removed below,
        // so the original keeps its contents.
        if (err == 0 && ::rename(file.copyHostPath.c_str(), file.originalHostPath.c_str()) != 0)
            err = errno;
        if (err != 0) ::unlink(file.copyHostPath.c_str());
        // Cleared so that a DosFile used again for another open does not rename an old copy.
        file.copyHostPath.clear();
        file.originalHostPath.clear();
    }
    if (err != 0) return Failure{DosErrorFromErrno(err, DosError::DiskWriteError), err};
    return {};
}

Status CutAtPosition(DosFile& file) {
    if (!file.IsOpen()) return NotOpen();
    const off_t at = ::lseek(file.fd, 0, SEEK_CUR);
    int result = at < 0 ? -1 : 0;
    if (result == 0) {
        do
            result = ::ftruncate(file.fd, at);
        while (result != 0 && errno == EINTR);
    }
    if (result != 0) return Failure{DosErrorFromErrno(errno, DosError::DiskWriteError), errno};
    return {};
}

bool IsRegularFile(const DosFile& file) {
    struct stat info {};
    return file.IsOpen() && ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode);
}

Result<std::size_t> ReadRecords(DosFile& file, void* buffer, std::size_t records) {
    std::size_t size = RecordBytes(file);
    // Tested by division because the product itself could wrap round to a small number and pass
    // unnoticed.
    if (records > SIZE_MAX / size) return Failure{DosError::DiskReadError, EINVAL};
    Result<std::size_t> got = ReadBytes(file, buffer, records * size);
    if (!got) return got.Error();
    // With records of 128 bytes, 4 asked for and 300 bytes left, 300 bytes are read and 300 / 128
    // gives 2. The other 44 are in buffer too, and the file position stands behind them.
    return *got / size;
}

Status WriteRecords(DosFile& file, const void* data, std::size_t records) {
    std::size_t size = RecordBytes(file);
    if (records > SIZE_MAX / size) return Failure{DosError::DiskWriteError, EINVAL};
    return WriteBytes(file, data, records * size);
}

Status SeekRecord(DosFile& file, std::uint64_t record) {
    std::uint64_t size = RecordBytes(file);
    if (record > UINT64_MAX / size) return Failure{DosError::DiskReadError, EINVAL};
    // Records count from 0: record 5 of 128 bytes starts at byte 640.
    return Seek(file, record * size);
}

Status RenameFile(std::string_view fromDosName, std::string_view toDosName) {
    std::optional<std::string> from = HostPathForExisting(fromDosName);
    std::optional<std::string> to = HostPathForCreate(toDosName);
    if (!from || !to) return UnknownDrive();
    struct stat info {};
    if (::lstat(from->c_str(), &info) != 0) return NameFailure(errno, *from);
    // Must come before the existence test, which would refuse a file its own name. The target
    // lookup finds existing entries in any case, so where README is the only spelling, renaming it
    // to "readme" ends here and changes nothing.
    if (*from == *to) return {};
    // rename would silently replace an existing target. lstat counts a symbolic link as existing
    // even when it points nowhere.
    if (::lstat(to->c_str(), &info) == 0) return Failure{DosError::AccessDenied, EEXIST};
    // The source was seen a moment ago, so a missing path is judged by the target's directory.
    if (::rename(from->c_str(), to->c_str()) != 0) return NameFailure(errno, *to);
    return {};
}

Status DeleteFile(std::string_view dosName) {
    std::optional<std::string> hostPath = HostPathForExisting(dosName);
    if (!hostPath) return UnknownDrive();
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a directory is itself deleted and the
    // directory stays.
    if (::lstat(hostPath->c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return Failure{DosError::AccessDenied, EISDIR};
    if (::unlink(hostPath->c_str()) != 0) return NameFailure(errno, *hostPath);
    return {};
}

bool IsRegularFile(std::string_view dosName) {
    std::optional<std::string> hostPath = HostPathForExisting(dosName);
    struct stat info {};
    return hostPath && !hostPath->empty() && ::stat(hostPath->c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

Result<DosDateTime> FileDateTime(std::string_view dosName) {
    std::optional<std::string> hostPath = HostPathForExisting(dosName);
    if (!hostPath) return UnknownDrive();
    struct stat info {};
    if (::stat(hostPath->c_str(), &info) != 0) return NameFailure(errno, *hostPath);
    return LocalDateTimeOf(static_cast<std::int64_t>(info.st_mtime));
}

DosDateTime LocalDateTimeOf(std::int64_t unixSeconds) {
    DosDateTime when;
    std::tm local{};
    time_t seconds = static_cast<time_t>(unixSeconds);
    // A time that cannot be converted gives the all-zero date, with month and day 0.
    if (::localtime_r(&seconds, &local) == nullptr) return when;
    when.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    when.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    when.day = static_cast<std::uint16_t>(local.tm_mday);
    when.hour = static_cast<std::uint16_t>(local.tm_hour);
    when.minute = static_cast<std::uint16_t>(local.tm_min);
    when.second = static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec); // leap second
    return when;
}

std::uint32_t PackDosDateTime(const DosDateTime& when) {
    // Clamping touches the year alone: 1 June 2150 is packed as 1 June 2107.
    unsigned year = when.year < 1980 ? 0u : when.year > 2107 ? 127u : when.year - 1980u;
    std::uint32_t date = (year << 9) | ((when.month & 0x0Fu) << 5) | (when.day & 0x1Fu);
    std::uint32_t time =
        ((when.hour & 0x1Fu) << 11) | ((when.minute & 0x3Fu) << 5) | ((when.second / 2u) & 0x1Fu);
    // 15 March 2024, 13:45:30 gives the date 44<<9 | 3<<5 | 15 = 0x586F and the time 13<<11 |
    // 45<<5 | 15 = 0x6DAF, together 0x586F6DAF.
    return (date << 16) | time;
}

DosDateTime UnpackDosDateTime(std::uint32_t packed) {
    DosDateTime when;
    std::uint32_t date = packed >> 16, time = packed & 0xFFFFu;
    when.year = static_cast<std::uint16_t>(1980 + (date >> 9));
    when.month = static_cast<std::uint16_t>((date >> 5) & 0x0F);
    when.day = static_cast<std::uint16_t>(date & 0x1F);
    when.hour = static_cast<std::uint16_t>(time >> 11);
    when.minute = static_cast<std::uint16_t>((time >> 5) & 0x3F);
    // Seconds are kept in steps of two, so 31 packs as 15 and comes back as 30.
    when.second = static_cast<std::uint16_t>((time & 0x1F) * 2);
    return when;
}

} // namespace platform
