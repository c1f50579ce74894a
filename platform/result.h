// Failures as values: a DOS-style error code plus the errno that caused it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// DOS / Turbo Pascal I/O result codes the programs show or test.
enum class DosError : std::uint16_t {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    InvalidDrive = 15,
    NoMoreFiles = 18,
    DiskReadError = 100,
    DiskWriteError = 101,
    FileNotOpen = 103,
    WriteProtected = 150,
    DriveNotReady = 152,
    DeviceFault = 160,
};

struct Failure {
    DosError code = DosError::None;
    int sysErrno = 0; // 0 when the failure has no POSIX cause
};

// The text of a failure for a one-line message: strerror when there is an errno.
std::string FailureText(const Failure& failure);

// Maps an errno from open/read/write to the DOS code a DOS program would have seen.
DosError DosErrorFromErrno(int err, DosError fallback);

template <class T> class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : failure_(failure) {}
    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    T& Value() { return *value_; }
    const T& Value() const { return *value_; }
    T& operator*() { return *value_; }
    T* operator->() { return &*value_; }
    const Failure& Error() const { return failure_; }

  private:
    std::optional<T> value_;
    Failure failure_;
};

// For operations that give nothing back but success or a failure.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Failure failure) : failure_(failure) {}
    bool Ok() const { return failure_.code == DosError::None; }
    explicit operator bool() const { return Ok(); }
    const Failure& Error() const { return failure_; }
    std::uint16_t IoResult() const { return static_cast<std::uint16_t>(failure_.code); }

  private:
    Failure failure_;
};

} // namespace platform
