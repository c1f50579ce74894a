// Printer and serial devices (LPT1-3, PRN, COM1-3) mapped to targets named by PLATEN_<NAME>:
// a device path, a regular file (appended to), "|command" (a pipe to a spooler), or
// "cups:QUEUE" (a raw job on a CUPS queue, cups_target.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

enum class DeviceId { LPT1, LPT2, LPT3, PRN, COM1, COM2, COM3 };

// "LPT1", "prn", "COM2:" ... -> the device, for DOS names that are devices, not files.
std::optional<DeviceId> DeviceFromName(std::string_view dosName);
const char* DeviceLabel(DeviceId id); // "LPT1"

// The target text: PLATEN_<NAME>, else the default (LPTn: /dev/lp(n-1), or /dev/usb/lp(n-1)
// when only that is present; PRN: LPT1's target; COMn: /dev/ttyS(n-1)). Unset, PRN is LPT1
// itself: both names share one open target.
std::string DeviceTarget(DeviceId id);

// Opens the device's target on first use; later calls give the same open target. A path is
// opened for appending (a regular file is created when missing; nothing is created under
// /dev/); "|command" runs /bin/sh -c command with a pipe as its standard input. Targets stay
// open until the exit chain closes them (a spooler pipe then gets its end of job).
Status OpenDevice(DeviceId id);
// Opens the target when needed and writes all of bytes in one go, after any queued bytes. A
// reader that has gone away is a failure (EPIPE), never a signal that ends the program.
Status WriteDevice(DeviceId id, std::string_view bytes);
// DOS device-information raw bit: no translation on the way to the printer. A tty target gets
// raw termios output; files and pipes are raw already.
void SetDeviceRaw(DeviceId id);
// Closes the target (a pipe waits for its command to finish); a failure when closing failed
// or the command ended with a non-zero status. A target never opened closes at once.
Status CloseDevice(DeviceId id);

// What the BIOS printer service (printer_port.h) needs of a target: its kind, the status lines
// and reset of a printer device, writes that do not wait, and a queue for single bytes.
enum class DeviceKind {
    NotOpen,
    File,            // a regular file, appended to
    Pipe,            // "|command": a spooler
    ParallelPrinter, // a Linux parallel printer device (the lp driver)
    UsbPrinter,      // a Linux USB printer device (the usblp driver)
    OtherDevice,     // a serial line, /dev/null, a FIFO ...
    CupsQueue,       // "cups:QUEUE": a job on a CUPS queue
};
// The kind of the open target; NotOpen before the first use or after a failed open. Allocates
// nothing for LPT1-LPT3 and COM1-COM3 (only PRN looks up its setting).
DeviceKind OpenDeviceKind(DeviceId id);
// The spooler of an open "|command" target: NotRunning for any other target (or before the
// first use), Running, or Ended / Failed (a non-zero status or a signal), once it has ended;
// an ended spooler is reaped here, and never waited for. A spooler that failed makes every
// later write, flush and close fail with DeviceFault (no system error), as does a write that
// found the spooler gone when it then turns out to have failed, so that the outcome does not
// depend on how far the spooler read before it ended.
enum class SpoolerState { NotRunning, Running, Ended, Failed };
SpoolerState CheckSpooler(DeviceId id);
// True when the target text is "|command" (whether or not the spooler runs yet).
bool DeviceTargetIsPipe(DeviceId id);
// True when the target text is "cups:QUEUE" or "cups:" (cups_target.h).
bool DeviceTargetIsCups(DeviceId id);

// The printer's status lines as the port reads them (LPGETSTATUS): for the lp driver the
// parallel port's status register, for usblp the USB printer class port status. A failure for
// a target that is not a printer device, or when the driver does not answer.
Result<std::uint8_t> ReadDeviceStatusLines(DeviceId id);
// LPRESET on a parallel printer device (pulses the port's initialise line); nothing, and
// success, for every other target.
Status ResetDevice(DeviceId id);

// One write to the open target that does not wait for a printer: a printer device takes what
// it can take now (taken may be short, and 0 with wouldWait when it takes nothing); any other
// target takes every byte or fails. err is the errno of a failed write (0 when none).
struct DeviceWrite {
    std::size_t taken = 0;
    bool wouldWait = false;
    int err = 0;
};
DeviceWrite WriteDeviceNoWait(DeviceId id, const void* data, std::size_t count);

// Holds bytes for the target and writes them in blocks: when the queue is full, before any
// other write to the target, at FlushDevice and when the target closes (the exit chain
// included). For files, pipes and other non-printer targets, which take every byte or fail.
// The target must be open; the failure of a write that a flush made is the result.
Status QueueDeviceBytes(DeviceId id, std::string_view bytes);
Status FlushDevice(DeviceId id);

} // namespace platform
