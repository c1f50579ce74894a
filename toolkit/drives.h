// Drive and directory probes in DOS form.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

// True when the drive letter (any case) names a drive that can be searched.
bool DriveExists(char letter);
// True when files can be created on the drive (any case); false for a missing, read-only or full
// drive.
bool DriveWritable(char letter);
// The current drive: 0 = A, 2 = C.
std::uint8_t CurrentDrive();
// The drive letter, ":\" and the current directory of that drive, upper-cased ("C:\DOCS").
std::string CurrentDir();

} // namespace toolkit
