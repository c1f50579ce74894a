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

// The target text: PLATEN_<NAME>, else the default (LPT1: /dev/lp0 or /dev/usb/lp0 when
// present; PRN: LPT1's target; COMn: /dev/ttyS(n-1)).
std::string DeviceTarget(DeviceId id);

// Opens the device's target on first use; later calls give the same open target. Targets stay
// open until the exit chain closes them (a spooler pipe then gets its end of job).
Status OpenDevice(DeviceId id);
Status WriteDevice(DeviceId id, std::string_view bytes);
// DOS device-information raw bit: no translation on the way to the printer. A tty target gets
// raw termios output; files and pipes are raw already.
void SetDeviceRaw(DeviceId id);
// Closes the target (a pipe waits for its command to finish); false when that failed.
Status CloseDevice(DeviceId id);

} // namespace platform
