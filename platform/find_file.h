// DOS find first / find next: wildcard search of one directory in a stable order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform {

// DOS attribute bits, as in a directory entry and a search mask.
enum : std::uint8_t {
    AttrReadOnly = 0x01,
    AttrHidden = 0x02,
    AttrSystem = 0x04,
    AttrVolume = 0x08,
    AttrDirectory = 0x10,
    AttrArchive = 0x20,
    AttrAny = 0x3F,
};

struct FoundFile {
    std::string name;      // upper-cased as DOS hands it back ("NOTES.TXT")
    std::uint8_t attr = 0; // AttrDirectory, AttrHidden (dot files), AttrReadOnly, AttrArchive
    std::uint64_t size = 0;
    std::uint32_t dosTime = 0; // PackDosDateTime of mtime
    // The host path that name opens as: the entry's own, or, when entries differ only in case,
    // the one the name resolves to. OpenHostFile opens it without looking the name up again.
    std::string hostPath;
};

// One search in progress; results are gathered at FindFirst and sorted by name.
struct FileSearch {
    std::vector<FoundFile> matches;
    std::size_t next = 0;
};

// Searches the directory part of pattern ("C:\DOCS\*.TXT", "*.*", "A?.DAT") for entries whose
// name matches the last component with DOS rules (8.3 wildcards, case-insensitive). Directories,
// hidden entries (dot files) and system entries (devices, pipes, sockets) are found only when
// attrMask has their bit; ordinary files always; "." and ".." never.
// Returns the first match, or FileNotFound when nothing matches, PathNotFound for a missing
// directory, InvalidDrive for an unknown drive. FindNext gives NoMoreFiles after the last.
Result<FoundFile> FindFirst(std::string_view pattern, std::uint8_t attrMask, FileSearch& search);
Result<FoundFile> FindNext(FileSearch& search);

// DOS wildcard match of one name against one pattern component ("*.TXT", "?.*", "README"),
// case-insensitive. A pattern with a dot matches the part before the name's last dot and the
// extension after it separately, as DOS does: "*" matches any run, "?" one character or none at
// the end of a part ("A?.TXT" matches "A.TXT"), and an extension of "*" or "?"s also matches a
// name without one ("*.*" matches "README", "*." matches only such names). Long names match by
// their last dot ("*.TXT" matches "my.notes.txt") or, failing that, as a whole. A pattern
// without a dot matches the whole name ("*" matches everything).
bool DosNameMatches(std::string_view pattern, std::string_view name);

} // namespace platform
