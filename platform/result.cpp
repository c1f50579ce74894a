/*
 * Turns failures into one-line text and errno values into DOS codes. The errno in a failure takes
 * precedence over its code, so both can be kept together.
 */
#include "platform/result.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string FailureText(const Failure& failure) {
    if (failure.sysErrno != 0) return std::strerror(failure.sysErrno);
    // Without a default label a compiler can warn when an enumerator has no text here.
    switch (failure.code) {
    case DosError::None: return "no error";
    case DosError::FileNotFound: return "file not found";
    case DosError::PathNotFound: return "path not found";
    case DosError::TooManyOpenFiles: return "too many open files";
    case DosError::AccessDenied: return "access denied";
    case DosError::InvalidHandle: return "invalid handle";
    case DosError::InvalidDrive: return "invalid drive";
    case DosError::NoMoreFiles: return "no more files";
    case DosError::DiskReadError: return "read error";
    case DosError::DiskWriteError: return "write error";
    case DosError::FileNotOpen: return "file not open";
    case DosError::WriteProtected: return "write-protected";
    case DosError::DriveNotReady: return "drive not ready";
    case DosError::DeviceFault: return "device fault";
    }
    // Reached only by a value with no case above: a code of 200 gives "error 200".
    return "error " + std::to_string(static_cast<int>(failure.code));
}

// An errno that is not listed gives the caller's fallback: EIO with DiskWriteError as fallback
// comes back as DiskWriteError.
DosError DosErrorFromErrno(int err, DosError fallback) {
    switch (err) {
    case ENOENT: return DosError::FileNotFound;
    case ENOTDIR: return DosError::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST: return DosError::AccessDenied;
    case EMFILE:
    case ENFILE: return DosError::TooManyOpenFiles;
    case EROFS: return DosError::WriteProtected;
    case EBADF: return DosError::InvalidHandle;
    case ENXIO:
    case ENODEV: return DosError::DriveNotReady;
    default: return fallback;
    }
}

} // namespace platform
