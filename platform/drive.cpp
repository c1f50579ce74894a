/*
 * Answers drive questions in DOS terms from what the host lookup reports, keeping no state of its
 * own.
 */
#include "platform/drive.h"

#include <sys/statvfs.h>

#include "platform/dos_name.h"

namespace platform {

int CurrentDriveNumber() {
    return CurrentHostLocation().drive - 'A';
}

std::string CurrentDirectory() {
    HostLocation here = CurrentHostLocation();
    std::string directory = std::string(1, here.drive) + ":\\";
    // Covers both an unreadable working directory (empty) and standing at the drive's root.
    if (here.cwd.size() <= here.root.size()) return directory;
    std::string below = here.cwd.substr(here.root.size());
    // With root "/mnt/d", "/mnt/d/x" leaves "/x"; with root "/" the slash is already gone. Either
    // way one backslash follows the colon.
    if (!below.empty() && below.front() == '/') below.erase(0, 1);
    for (char& c : below)
        if (c == '/') c = '\\';
    return directory + DosUpper(below);
}

bool DriveExists(char letter) {
    return DriveRoot(letter).has_value();
}

bool DriveWritable(char letter) {
    std::optional<std::string> root = DriveRoot(letter);
    if (!root) return false;
    // Asked of the file system, not by creating a probe file where the user may not write.
    struct statvfs info {};
    if (::statvfs(root->c_str(), &info) != 0) return false;
    return (info.f_flag & ST_RDONLY) == 0 && info.f_bavail > 0;
}

} // namespace platform
