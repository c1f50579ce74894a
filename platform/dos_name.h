// DOS file names on a POSIX file system: drives, separators, case folding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The host path for an existing file or directory named in DOS form ("C:\DOCS\NOTES.TXT",
// "notes.txt", "..\x"). "\" and "/" both separate; a drive letter maps to its root (C: is "/",
// others only via PLATEN_DRIVE_<L>); each component matches exactly, else case-insensitively.
// "." and ".." are applied to the name, never above the drive's root. When nothing matches, the
// path is still returned (with the exact components) so that the caller's open fails with the
// right errno. A last component ending in ".EXE" that matches nothing also finds the name
// without it ("KORVAN.EXE" finds "korvan"). "" gives "". nullopt only for an unknown drive.
std::optional<std::string> HostPathForExisting(std::string_view dosName);

// The host path under which a new file of that DOS name is created: the directories resolve as
// above, the last component is folded to lower case unless an entry of that name in any case
// already exists (whose spelling is then used). nullopt only for an unknown drive.
std::optional<std::string> HostPathForCreate(std::string_view dosName);

// The host directory that is the root of drive letter ('A'..'Z', any case), if it exists:
// "/" for C:, the real path of PLATEN_DRIVE_<L> for another letter when that is a directory.
std::optional<std::string> DriveRoot(char letter);

// Where the process stands: the current drive (the one whose root holds the working directory,
// the deepest such root winning; C: otherwise), that drive's root, and the host working
// directory (empty when it cannot be read).
struct HostLocation {
    char drive = 'C';
    std::string root = "/";
    std::string cwd;
};
HostLocation CurrentHostLocation();

// DOS names compare without regard to ASCII case.
bool SameDosName(std::string_view a, std::string_view b);
// ASCII upper and lower case of a name; other bytes unchanged.
std::string DosUpper(std::string_view name);
std::string DosLower(std::string_view name);

} // namespace platform
