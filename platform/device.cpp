#include "platform/device.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/lp.h>
#include <linux/major.h>
#include <sys/sysmacros.h>
#endif

#include "platform/cups_target.h"
#include "platform/device_diagnostics.h"
#include "platform/dos_name.h"
#include "platform/environment.h"
#include "platform/exit_chain.h"
#include "platform/fd_io.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/watched_write.h"

extern char** environ;

namespace platform {

namespace {

enum class TargetKind { Closed, Path, Pipe, Cups };

// Bytes queued for one target before they go out in one write.
constexpr std::size_t QueueSize = 4096;

struct DeviceSlot {
    TargetKind kind = TargetKind::Closed;
    DeviceKind deviceKind = DeviceKind::NotOpen;
    int fd = -1;
    pid_t child = -1;   // the spooler of a pipe target, until it is reaped
    bool spoolerEnded = false;
    bool spoolerFailed = false; // it ended with a non-zero status or by a signal
    CupsJob* cupsJob = nullptr;
    bool isTty = false; // a serial line: termios applies
    bool watched = false; // a pipe or FIFO: non-blocking, its waits watch keys and the time-out
    bool rawWanted = false;
    std::size_t queued = 0;
    char queue[QueueSize];
};

constexpr int DeviceCount = 7;
constexpr const char* Labels[DeviceCount] = {"LPT1", "LPT2", "LPT3", "PRN", "COM1", "COM2", "COM3"};
DeviceSlot slots[DeviceCount];
bool closeAtExitAdded = false;
bool finishCupsAtExitAdded = false;

int Index(DeviceId id) {
    return static_cast<int>(id);
}

std::string Setting(DeviceId id) {
    return GetEnv(std::string("PLATEN_") + Labels[Index(id)]);
}

// Without a target of its own, PRN is LPT1: one open target, one spooler job.
DeviceSlot& SlotOf(DeviceId id) {
    if (id == DeviceId::PRN && Setting(DeviceId::PRN).empty()) return slots[Index(DeviceId::LPT1)];
    return slots[Index(id)];
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The err of a write whose spooler ended with a failure: that failure, not the broken pipe,
// is what the program reports, however far the spooler got before it ended.
constexpr int SpoolerFailedErr = -1;

Failure DeviceFailure(int err) {
    if (err == SpoolerFailedErr) return {DosError::DeviceFault, 0};
    return {DosErrorFromErrno(err, DosError::DeviceFault), err};
}

// A pipe or FIFO that takes nothing for this long has timed out, as a printer does.
constexpr double TakesNothingSeconds = 20;

// All of count bytes to the open target. The CUPS reason of a failure goes to the diagnostics.
int WriteToSlot(const DeviceSlot& slot, const void* data, std::size_t count) {
    if (slot.kind == TargetKind::Cups) {
        CupsFailure failure;
        int err = WriteCupsJob(*slot.cupsJob, data, count, failure);
        if (err != 0) NoteCupsReason(failure.reason);
        return err;
    }
    if (!slot.watched) return WriteAllToFd(slot.fd, data, count);
    std::size_t taken = 0;
    return WriteWatched(slot.fd, data, count, taken, TakesNothingSeconds);
}

// Reaps the spooler once it has ended (never waits); true when it has ended.
bool SpoolerHasEnded(DeviceSlot& slot) {
    if (slot.kind != TargetKind::Pipe) return false;
    if (slot.spoolerEnded) return true;
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(slot.child, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (waited != slot.child) return false;
    slot.spoolerEnded = true;
    slot.spoolerFailed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    slot.child = -1;
    return true;
}

// A write to a spooler that failed because its reader went away: the spooler is ending, so
// it is waited for a little (it may still hold its input open while it exits) and its own
// failure becomes the result.
int SpoolerWriteErr(DeviceSlot& slot, int err) {
    if (slot.kind != TargetKind::Pipe) return err;
    if (err == EPIPE) {
        constexpr timespec pause{0, 10'000'000};
        for (int i = 0; i < 200 && !SpoolerHasEnded(slot) && !ExitSignalPending(); ++i)
            ::nanosleep(&pause, nullptr);
    }
    if (SpoolerHasEnded(slot) && slot.spoolerFailed) return SpoolerFailedErr;
    return err;
}

// Before a write to a spooler: one that already ended with a failure takes nothing more.
int SpoolerFailedBefore(DeviceSlot& slot) {
    return SpoolerHasEnded(slot) && slot.spoolerFailed ? SpoolerFailedErr : 0;
}

int FlushQueue(DeviceSlot& slot) {
    if (slot.queued == 0 || (slot.fd < 0 && slot.kind != TargetKind::Cups)) return 0;
    int err = WriteToSlot(slot, slot.queue, slot.queued);
    slot.queued = 0; // what failed to go out is not sent again with later bytes
    return err;
}

// FlushQueue outside a signal handler, with a spooler's failure as the result.
int FlushQueueChecked(DeviceSlot& slot) {
    if (int failed = SpoolerFailedBefore(slot); failed != 0 && slot.queued > 0) {
        slot.queued = 0;
        return failed;
    }
    int err = FlushQueue(slot);
    return err != 0 ? SpoolerWriteErr(slot, err) : 0;
}

// Printer devices by their driver's major number: lp, and usblp on the USB major (minors
// 0-15; other USB class drivers take higher minors there).
DeviceKind KindOfCharacterDevice([[maybe_unused]] const struct stat& info) {
#ifdef __linux__
    unsigned majorNumber = major(info.st_rdev), minorNumber = minor(info.st_rdev);
    if (majorNumber == LP_MAJOR) return DeviceKind::ParallelPrinter;
    if (majorNumber == USB_CHAR_MAJOR && minorNumber < 16) return DeviceKind::UsbPrinter;
#endif
    return DeviceKind::OtherDevice;
}

DeviceKind KindOfOpenPath(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return DeviceKind::OtherDevice;
    if (S_ISREG(info.st_mode)) return DeviceKind::File;
    if (S_ISCHR(info.st_mode)) return KindOfCharacterDevice(info);
    return DeviceKind::OtherDevice;
}

bool IsPrinterKind(DeviceKind kind) {
    return kind == DeviceKind::ParallelPrinter || kind == DeviceKind::UsbPrinter;
}

void ApplyRaw(DeviceSlot& slot) {
    if (slot.fd < 0 || !slot.isTty) return;
    termios modes{};
    if (::tcgetattr(slot.fd, &modes) != 0) return;
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST); // no LF to CR LF or other output processing
    (void)::tcsetattr(slot.fd, TCSADRAIN, &modes);
}

Status OpenPath(DeviceSlot& slot, const std::string& path) {
    struct stat info {};
    bool characterDevice = ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
    int fd = -1;
    if (characterDevice) {
        // A serial line may wait for carrier on open: open without blocking, then block again.
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0 && ::isatty(fd)) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            slot.isTty = true;
        } else if (fd >= 0) {
            // A printer device checks that the printer is there only on a blocking open.
            ::close(fd);
            fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        }
    } else if (::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
        // A FIFO opens only once a reader has it open: wait for one as for a printer.
        const double since = NowSeconds();
        while ((fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK)) < 0 &&
               errno == ENXIO) {
            ShowScreenBeforeWait();
            if (int end = WaitSliceEnd(since, TakesNothingSeconds); end != 0)
                return DeviceFailure(end);
            constexpr timespec pause{0, 50'000'000};
            ::nanosleep(&pause, nullptr);
        }
        slot.watched = fd >= 0;
    } else {
        bool underDev = path.rfind("/dev/", 0) == 0;
        fd = ::open(path.c_str(),
                    O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | (underDev ? 0 : O_CREAT), 0666);
    }
    if (fd < 0) return DeviceFailure(errno);
    slot.kind = TargetKind::Path;
    slot.deviceKind = KindOfOpenPath(fd);
    slot.fd = fd;
    return {};
}

void ReapEndedSpoolers();

Status OpenPipe(DeviceSlot& slot, const std::string& command) {
    if (command.find_first_not_of(' ') == std::string::npos)
        return Failure{DosError::DeviceFault, ENOENT};
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return DeviceFailure(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The spooler gets SIGPIPE back (we ignore it) and no blocked signals.
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string shell = "sh", dashC = "-c", text = command;
    char* argv[] = {shell.data(), dashC.data(), text.data(), nullptr};
    pid_t child = -1;
    int err = ::posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (err != 0) {
        ::close(ends[1]);
        return DeviceFailure(err);
    }
    AddBeforeWaitHook(ReapEndedSpoolers);
    // Our end only: a full pipe must not stop the program where keys go unseen.
    (void)::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    slot.watched = true;
    slot.kind = TargetKind::Pipe;
    slot.deviceKind = DeviceKind::Pipe;
    slot.fd = ends[1];
    slot.child = child;
    return {};
}

// Waits for a spooler to end: 0 once it has ended (status set), ECANCELED when the user typed
// Esc or Ctrl-C, EINTR when one of the exit chain's signals came (the program is to end at
// once, not when the spooler does), ECHILD when it cannot be waited for.
int WaitForSpooler(pid_t child, int& status) {
    constexpr timespec pause{0, 10'000'000};
    for (;;) {
        pid_t waited = ::waitpid(child, &status, WNOHANG);
        if (waited == child) return 0;
        if (waited < 0 && errno != EINTR) return ECHILD;
        if (ExitSignalPending()) return EINTR;
        if (!ExitChainRunning() && StopKeyWaiting()) return ECANCELED;
        ::nanosleep(&pause, nullptr);
    }
}

// Before a spooler's pipe is closed: waits while bytes it has not read are still in the pipe,
// so that a spooler that reads nothing ends as a printer that takes nothing (ETIMEDOUT), and
// Esc or Ctrl-C end the wait (ECANCELED). 0 once the pipe is empty or the spooler has ended.
int WaitForSpoolerToRead(DeviceSlot& slot) {
    int unread = 0, before = -1;
    double stalledSince = NowSeconds();
    bool hooksRun = false;
    while (::ioctl(slot.fd, FIONREAD, &unread) == 0 && unread > 0 && !SpoolerHasEnded(slot)) {
        if (unread != before) stalledSince = NowSeconds();
        before = unread;
        if (!hooksRun) ShowScreenBeforeWait();
        hooksRun = true;
        if (int end = WaitSliceEnd(stalledSince, TakesNothingSeconds); end != 0) return end;
        constexpr timespec pause{0, 20'000'000};
        ::nanosleep(&pause, nullptr);
    }
    return 0;
}

Status OpenCups(DeviceSlot& slot, const std::string& target) {
    CupsFailure failure;
    slot.cupsJob = OpenCupsQueue(target, failure);
    if (slot.cupsJob == nullptr) {
        NoteCupsReason(failure.reason);
        return DeviceFailure(failure.err);
    }
    slot.kind = TargetKind::Cups;
    slot.deviceKind = DeviceKind::CupsQueue;
    return {};
}

Status CloseCups(DeviceSlot& slot) {
    int err = FlushQueue(slot);
    CupsFailure failure;
    int finished = FinishCupsJob(slot.cupsJob, failure);
    if (err == 0 && finished != 0) {
        err = finished;
        NoteCupsReason(failure.reason);
    }
    slot = DeviceSlot{};
    return err != 0 ? Status(DeviceFailure(err)) : Status{};
}

// The slot is marked closed before anything can wait for the spooler, so that a signal
// arriving while it finishes finds nothing left to close. A CUPS job is not for the exit
// chain: FinishCupsJobsAtExit finishes it.
Status CloseSlot(DeviceSlot& slot) {
    if (slot.kind == TargetKind::Closed) return {};
    if (slot.kind == TargetKind::Cups) return CloseCups(slot);
    int err = FlushQueueChecked(slot);
    if (err == 0 && slot.kind == TargetKind::Pipe) err = WaitForSpoolerToRead(slot);
    const int fd = slot.fd;
    const pid_t child = slot.child;
    const bool waitForIt = slot.kind == TargetKind::Pipe && !slot.spoolerEnded && err == 0;
    bool commandFailed = slot.spoolerFailed;
    slot = DeviceSlot{};
    if (::close(fd) != 0 && err == 0) err = errno;
    if (waitForIt) {
        int status = 0;
        err = WaitForSpooler(child, status);
        commandFailed = err == 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
        if (err == EINTR || err == ECHILD) err = 0; // the program ends now; nothing to report
    }
    if (commandFailed) err = SpoolerFailedErr;
    if (err != 0) return DeviceFailure(err);
    return {};
}

// From a signal handler: what the target takes now goes out, the target is closed, and
// nothing waits (a spooler sees the end of its input and finishes on its own).
// Async-signal-safe: fcntl, write and close only.
void CloseSlotAtSignal(DeviceSlot& slot) {
    if (slot.kind == TargetKind::Closed || slot.fd < 0) return;
    const int fd = slot.fd;
    slot.fd = -1;
    slot.kind = TargetKind::Closed;
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const char* left = slot.queue;
    std::size_t count = slot.queued;
    slot.queued = 0;
    while (count > 0) {
        ssize_t written = ::write(fd, left, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        left += written;
        count -= static_cast<std::size_t>(written);
    }
    (void)::close(fd);
}

// Before every wait: a spooler that ended meanwhile is reaped, so none is left a zombie while
// the program waits for keys.
void ReapEndedSpoolers() {
    for (DeviceSlot& slot : slots)
        (void)SpoolerHasEnded(slot);
}

// Walks the slots themselves: looking up PRN's setting would allocate, which a signal handler
// must not do.
void CloseAllDevices() {
    const bool atSignal = ExitChainRunsForSignal();
    for (DeviceSlot& slot : slots) {
        if (slot.kind == TargetKind::Cups) continue;
        if (atSignal)
            CloseSlotAtSignal(slot);
        else
            (void)CloseSlot(slot);
    }
}

// libcups is not async-signal-safe, so a CUPS job is finished only on a normal way out (exit
// runs this); a signal leaves it unfinished and the scheduler never prints it.
void FinishCupsJobsAtExit() {
    for (DeviceSlot& slot : slots)
        if (slot.kind == TargetKind::Cups) (void)CloseSlot(slot);
}

} // namespace

std::optional<DeviceId> DeviceFromName(std::string_view dosName) {
    if (!dosName.empty() && dosName.back() == ':') dosName.remove_suffix(1);
    for (int i = 0; i < DeviceCount; ++i)
        if (SameDosName(dosName, Labels[i])) return static_cast<DeviceId>(i);
    return std::nullopt;
}

const char* DeviceLabel(DeviceId id) {
    return Labels[Index(id)];
}

std::string DeviceTarget(DeviceId id) {
    std::string setting = Setting(id);
    if (!setting.empty()) return setting;
    switch (id) {
    case DeviceId::PRN:
        return DeviceTarget(DeviceId::LPT1);
    case DeviceId::LPT1:
    case DeviceId::LPT2:
    case DeviceId::LPT3: {
        std::string n = std::to_string(Index(id) - Index(DeviceId::LPT1));
        std::string parallel = "/dev/lp" + n, usb = "/dev/usb/lp" + n;
        return !PathExists(parallel) && PathExists(usb) ? usb : parallel;
    }
    case DeviceId::COM1:
    case DeviceId::COM2:
    case DeviceId::COM3:
        return "/dev/ttyS" + std::to_string(Index(id) - Index(DeviceId::COM1));
    }
    return {};
}

Status OpenDevice(DeviceId id) {
    DeviceSlot& slot = SlotOf(id);
    if (slot.kind != TargetKind::Closed) return {};
    KeepSigpipeFromKilling();
    std::string target = DeviceTarget(id);
    Status opened = IsCupsTarget(target)                        ? OpenCups(slot, target)
                    : !target.empty() && target.front() == '|' ? OpenPipe(slot, target.substr(1))
                                                                : OpenPath(slot, target);
    if (!opened) {
        NoteDeviceFailure(id, opened.Error());
        return opened;
    }
    if (slot.kind == TargetKind::Cups && !finishCupsAtExitAdded) {
        finishCupsAtExitAdded = true;
        std::atexit(FinishCupsJobsAtExit);
    }
    if (!closeAtExitAdded) {
        closeAtExitAdded = true;
        AddExitHandler(CloseAllDevices);
    }
    if (slot.rawWanted) ApplyRaw(slot);
    return {};
}

Status WriteDevice(DeviceId id, std::string_view bytes) {
    Status opened = OpenDevice(id);
    if (!opened) return opened;
    DeviceSlot& slot = SlotOf(id);
    int err = FlushQueueChecked(slot);
    if (err == 0) err = SpoolerFailedBefore(slot);
    if (err == 0) err = WriteToSlot(slot, bytes.data(), bytes.size());
    if (err != 0) err = SpoolerWriteErr(slot, err);
    if (err != 0) NoteDeviceFailure(id, DeviceFailure(err));
    return err != 0 ? Status(DeviceFailure(err)) : Status{};
}

DeviceKind OpenDeviceKind(DeviceId id) {
    return SlotOf(id).deviceKind;
}

SpoolerState CheckSpooler(DeviceId id) {
    DeviceSlot& slot = SlotOf(id);
    if (slot.kind != TargetKind::Pipe) return SpoolerState::NotRunning;
    if (!SpoolerHasEnded(slot)) return SpoolerState::Running;
    return slot.spoolerFailed ? SpoolerState::Failed : SpoolerState::Ended;
}

bool DeviceTargetIsPipe(DeviceId id) {
    std::string target = DeviceTarget(id);
    return !target.empty() && target.front() == '|';
}

bool DeviceTargetIsCups(DeviceId id) {
    return IsCupsTarget(DeviceTarget(id));
}

Result<std::uint8_t> ReadDeviceStatusLines(DeviceId id) {
    DeviceSlot& slot = SlotOf(id);
    if (!IsPrinterKind(slot.deviceKind)) return Failure{DosError::DeviceFault, ENOTTY};
#ifdef LPGETSTATUS
    int lines = 0;
    if (::ioctl(slot.fd, LPGETSTATUS, &lines) != 0) return DeviceFailure(errno);
    return static_cast<std::uint8_t>(lines);
#else
    return Failure{DosError::DeviceFault, ENOTTY};
#endif
}

Status ResetDevice(DeviceId id) {
    DeviceSlot& slot = SlotOf(id);
    if (slot.deviceKind != DeviceKind::ParallelPrinter) return {};
#ifdef LPRESET
    if (::ioctl(slot.fd, LPRESET) != 0) return DeviceFailure(errno);
#endif
    return {};
}

DeviceWrite WriteDeviceNoWait(DeviceId id, const void* data, std::size_t count) {
    DeviceSlot& slot = SlotOf(id);
    DeviceWrite result;
    if (slot.kind == TargetKind::Closed) {
        result.err = EBADF;
        return result;
    }
    if ((result.err = FlushQueueChecked(slot)) != 0 || count == 0) return result;
    if (!IsPrinterKind(slot.deviceKind)) {
        result.err = SpoolerFailedBefore(slot);
        if (result.err == 0 && slot.watched) {
            result.err = WriteWatched(slot.fd, data, count, result.taken, TakesNothingSeconds);
        } else if (result.err == 0) {
            result.err = WriteToSlot(slot, data, count);
            result.taken = result.err == 0 ? count : 0;
        }
        if (result.err != 0) result.err = SpoolerWriteErr(slot, result.err);
        if (result.err != 0) NoteDeviceFailure(id, DeviceFailure(result.err));
        return result;
    }
    // Non-blocking for this one write only: the printer drivers offer no poll, so a descriptor
    // left non-blocking would make the waiting writers spin.
    int flags = ::fcntl(slot.fd, F_GETFL);
    if (flags < 0 || ::fcntl(slot.fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        result.err = errno;
        return result;
    }
    ssize_t written;
    while ((written = ::write(slot.fd, data, count)) < 0 && errno == EINTR) {
    }
    int writeErr = written < 0 ? errno : 0;
    (void)::fcntl(slot.fd, F_SETFL, flags);
    if (written > 0) {
        result.taken = static_cast<std::size_t>(written);
    } else if (written == 0 || writeErr == EAGAIN || writeErr == EWOULDBLOCK) {
        result.wouldWait = true;
    } else {
        result.err = writeErr;
    }
    return result;
}

Status QueueDeviceBytes(DeviceId id, std::string_view bytes) {
    DeviceSlot& slot = SlotOf(id);
    if (slot.kind == TargetKind::Closed) return Failure{DosError::DeviceFault, EBADF};
    while (!bytes.empty()) {
        if (slot.queued == QueueSize) {
            if (int err = FlushQueueChecked(slot); err != 0) return DeviceFailure(err);
        }
        std::size_t n = std::min(bytes.size(), QueueSize - slot.queued);
        std::memcpy(slot.queue + slot.queued, bytes.data(), n);
        slot.queued += n;
        bytes.remove_prefix(n);
    }
    return {};
}

Status FlushDevice(DeviceId id) {
    int err = FlushQueueChecked(SlotOf(id));
    if (err != 0) NoteDeviceFailure(id, DeviceFailure(err));
    return err != 0 ? Status(DeviceFailure(err)) : Status{};
}

void SetDeviceRaw(DeviceId id) {
    DeviceSlot& slot = SlotOf(id);
    slot.rawWanted = true;
    ApplyRaw(slot);
}

Status CloseDevice(DeviceId id) {
    Status closed = CloseSlot(SlotOf(id));
    if (!closed) NoteDeviceFailure(id, closed.Error());
    return closed;
}

} // namespace platform
