// Printer and serial devices (LPT1-3, PRN, COM1-3) mapped to targets named by PLATEN_<NAME>:
// a device path, a regular file (appended to), or "|command" (a pipe to a spooler).
#pragma once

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
// Opens the target when needed and writes all of bytes in one go. A reader that has gone away
// is a failure (EPIPE), never a signal that ends the program.
Status WriteDevice(DeviceId id, std::string_view bytes);
// DOS device-information raw bit: no translation on the way to the printer. A tty target gets
// raw termios output; files and pipes are raw already.
void SetDeviceRaw(DeviceId id);
// Closes the target (a pipe waits for its command to finish); a failure when closing failed
// or the command ended with a non-zero status. A target never opened closes at once.
Status CloseDevice(DeviceId id);

// The BIOS printer service (read status, initialise: LPGETSTATUS and LPRESET on a printer
// device, ready for files and pipes, PLATEN_LPTn_STATUS for tests) joins this interface later;
// device.cpp keeps each open target's descriptor and kind for it.

} // namespace platform
