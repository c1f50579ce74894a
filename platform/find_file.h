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
    std::string name;     // upper-cased as DOS hands it back ("NOTES.TXT")
    std::uint8_t attr = 0; // AttrDirectory, AttrHidden (dot files), AttrReadOnly, AttrArchive
    std::uint64_t size = 0;
    std::uint32_t dosTime = 0; // PackDosDateTime of mtime
};

// One search in progress; results are gathered at FindFirst and sorted by name.
struct FileSearch {
    std::vector<FoundFile> matches;
    std::size_t next = 0;
};

// Searches the directory part of pattern ("C:\DOCS\*.TXT", "*.*", "A?.DAT") for entries whose
// name matches the last component with DOS rules (8.3 wildcards, case-insensitive). Directories
// and hidden entries are found only when attrMask asks for them; ordinary files always.
// Returns the first match, or DosError::FileNotFound / NoMoreFiles / PathNotFound / InvalidDrive.
Result<FoundFile> FindFirst(std::string_view pattern, std::uint8_t attrMask, FileSearch& search);
Result<FoundFile> FindNext(FileSearch& search);

// DOS wildcard match of one name against one pattern component ("*.TXT", "?.*", "README").
bool DosNameMatches(std::string_view pattern, std::string_view name);

} // namespace platform
