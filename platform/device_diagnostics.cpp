/*
 * Words the failures of printer and serial targets and holds them back until the program ends.
 * NoteCupsReason may leave a reason first; the next NoteDeviceFailure uses it up, has
 * DiagnosticLine word the failure and copies the text into the fixed slot of the owning device.
 * WritePending, run by the exit chain, sends the filled slots to standard error. The slots and the
 * waiting reason are shared state, so a reason must be noted before the failure it belongs to.
 */
#include "platform/device_diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/exit_chain.h"

namespace platform {

namespace {

// NoteDeviceFailure indexes pending with the DeviceId's value and no check, so each value it can
// receive must lie below this.
constexpr int DeviceCount = 7;
constexpr std::size_t LineMax = 400;

// Fixed buffers, so that the exit handler writes them from a signal handler without allocating.
struct Pending {
    char text[LineMax];
    std::size_t length = 0;
};
Pending pending[DeviceCount];
std::string cupsReason;

void WritePending() {
    for (const Pending& line : pending) {
        std::size_t done = 0;
        while (done < line.length) {
            // A short write goes on where it stopped; a failed one gives up this line only, and
            // the next slot is still tried.
            ssize_t n = ::write(STDERR_FILENO, line.text + done, line.length - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
}

// Added before main, so that it is the oldest handler of the exit chain and runs last.
const bool handlerAdded = (AddExitHandler(WritePending), true);

std::string Setting(std::string_view label) {
    return GetEnv("PLATEN_" + std::string(label));
}

// The device whose setting holds id's target: PRN without a setting of its own is LPT1.
DeviceId Owner(DeviceId id) {
    if (id == DeviceId::PRN && Setting("PRN").empty()) return DeviceId::LPT1;
    return id;
}

bool IsSerial(std::string_view label) {
    return label.substr(0, 3) == "COM";
}

std::string GroupOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return {};
    const group* entry = ::getgrgid(info.st_gid);
    // Group 0 gives no name, so that no line advises joining root's group.
    return entry != nullptr && entry->gr_gid != 0 ? entry->gr_name : "";
}

} // namespace

std::string DiagnosticLine(const TargetFailure& failure) {
    const bool cups = failure.target.rfind("cups:", 0) == 0;
    const bool pipe = !failure.target.empty() && failure.target.front() == '|';
    std::string line = "platen: " + failure.label;
    // A default device that does not exist gets advice on which setting to make; a target the user
    // set is named with its error instead.
    if (!failure.fromSetting && !cups && !pipe && failure.err == ENOENT) {
        line += IsSerial(failure.label) ? ": no serial device found (set PLATEN_"
                                        : ": no printer device found (set PLATEN_";
        line += failure.label;
        line += IsSerial(failure.label) ? " to a device, a file or |command)"
                                        : " to a device, a file, |lp -o raw or cups:QUEUE)";
        return line + "\n";
    }
    line += " is " + failure.target + ": ";
    // The noted reason wins; a pipe with err 0 has its own words because strerror(0) would
    // describe a success.
    if (!failure.reason.empty())
        line += failure.reason;
    else if (pipe && failure.err == 0)
        line += "the command ended with a failure";
    else
        line += std::strerror(failure.err);
    if (!cups && !pipe) {
        if ((failure.err == EACCES || failure.err == EPERM) && !failure.group.empty())
            line += " (add your user to the group " + failure.group + ")";
        else if (failure.err == ENXIO || failure.err == ENODEV)
            line += IsSerial(failure.label) ? " (is the device connected?)"
                                            : " (is the printer switched on and connected?)";
    }
    return line + "\n";
}

void NoteDeviceFailure(DeviceId id, const Failure& failure) {
    (void)handlerAdded;
    DeviceId owner = Owner(id);
    TargetFailure described;
    described.label = DeviceLabel(owner);
    described.target = DeviceTarget(owner);
    described.fromSetting = !Setting(described.label).empty();
    described.err = failure.sysErrno;
    // Emptied here, so that a later failure cannot show an old reason.
    described.reason = std::move(cupsReason);
    cupsReason.clear();
    if (described.err == EACCES || described.err == EPERM)
        described.group = GroupOf(described.target);
    std::string line = DiagnosticLine(described);
    Pending& slot = pending[static_cast<int>(owner)];
    // A line of 450 bytes is cut to 400 and its last byte becomes the newline, so whatever follows
    // starts on a fresh line.
    slot.length = std::min(line.size(), LineMax);
    std::memcpy(slot.text, line.data(), slot.length);
    if (slot.length == LineMax) slot.text[LineMax - 1] = '\n';
}

void NoteCupsReason(std::string reason) {
    cupsReason = std::move(reason);
}

} // namespace platform
