// Finding a file in the current directory and along the DOS PATH.
#pragma once

#include <string>
#include <string_view>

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

} // namespace toolkit
