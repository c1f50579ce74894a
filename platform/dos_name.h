// DOS file names on a POSIX file system: drives, separators, case folding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The host path for an existing file or directory named in DOS form ("C:\DOCS\NOTES.TXT",
// "notes.txt", "..\x"). "\" and "/" both separate; a drive letter maps to its root (C: is "/",
// others only via PLATEN_DRIVE_<L>); each component matches exactly, else case-insensitively.
// When nothing matches, the path is still returned (with the exact components) so that the
// caller's open fails with the right errno. nullopt only for an unknown drive.
std::optional<std::string> HostPathForExisting(std::string_view dosName);

// The host path under which a new file of that DOS name is created: the directories resolve as
// above, the last component is folded to lower case unless an entry of that name in any case
// already exists (whose spelling is then used). nullopt only for an unknown drive.
std::optional<std::string> HostPathForCreate(std::string_view dosName);

// The host directory that is the root of drive letter ('A'..'Z', any case), if it exists.
std::optional<std::string> DriveRoot(char letter);

} // namespace platform
