// Drives and directories in DOS form.
#pragma once

#include <string>

namespace platform {

// 0 = A, 2 = C. The current drive is C: unless the working directory lies under a
// PLATEN_DRIVE_<L> root.
int CurrentDriveNumber();
// "C:\HOME\ME\DOCS": the drive letter, ":\", and the current directory of that drive, upper-cased.
std::string CurrentDirectory();
// True when the drive letter names an existing drive.
bool DriveExists(char letter);
// True when the file system of the drive's root takes writes (not read-only, space left).
bool DriveWritable(char letter);

} // namespace platform
