// Finding a file in the current directory and along the DOS PATH.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace toolkit {

// Takes the text before the first ";" out of path, drops the ";" characters that follow, and
// returns it with a "\" appended when it does not end in one; an exhausted path gives "\".
std::string NextPathDir(std::string& path);

// name without everything up to its last "\", "/" or ":".
std::string_view BareName(std::string_view name);

// True when name opens as it is; else when its bare name opens in the current directory; else
// when directory + bare name opens for a directory of PATH (taken in order, the closing "\" of
// an exhausted path included). name becomes the name that opened; when none did, the bare name.
bool FindOnPath(std::string& name);

// What FindReadableOnPath found: the name opens, nothing is there, or something is there (a
// folder, a file without read permission) that does not open, with the system's reason.
struct PathSearchResult {
    enum Outcome { Found, Missing, Unreadable } outcome = Missing;
    platform::Failure failure;
};

// FindOnPath, except that the first candidate that exists but does not open ends the search as
// Unreadable (name is then that candidate), rather than passing on to the next one.
PathSearchResult FindReadableOnPath(std::string& name);

// The same question for the one name as it stands (no search).
PathSearchResult CheckReadable(std::string_view name);

} // namespace toolkit
