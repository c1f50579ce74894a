// The line on standard error that tells why a printer or serial target failed, beside the
// programs' own messages: the setting, the target, the system's reason and a hint, as in
//   platen: LPT1 is /dev/usb/lp0: Permission denied (add your user to the group lp)
// The lines are written when the program ends, after every other exit handler (a screen program
// has tidied its screen by then), so that they never scribble over a screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/device.h"
#include "platform/result.h"

namespace platform {

// What one failure was, for DiagnosticLine.
struct TargetFailure {
    std::string label;        // "LPT1": the device whose setting names the target
    std::string target;       // the target text, "/dev/lp0", "|lp -o raw", "cups:laser"
    bool fromSetting = false; // the target came from PLATEN_<label>, not from the defaults
    int err = 0;              // the errno; 0 for a spooler that ended with a failure
    std::string reason;       // the print service's own reason, used instead of err's text
    std::string group;        // the group of a device the user may not open (empty: unknown)
};
std::string DiagnosticLine(const TargetFailure& failure);

// Records a failure of device id's target: the line the program leaves on standard error.
// The last failure of each target is the one shown.
void NoteDeviceFailure(DeviceId id, const Failure& failure);
// The reason the next NoteDeviceFailure gives instead of the errno's text (a CUPS answer).
void NoteCupsReason(std::string reason);

} // namespace platform
