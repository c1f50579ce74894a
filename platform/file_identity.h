// Whether two DOS names stand for one file on the host, so a program never writes over the
// file it reads.
#pragma once

#include <string_view>

namespace platform {

// True when both names resolve to existing files with the same device and inode (hard and
// symbolic links included). A name that does not exist is never the same file.
bool SameExistingFile(std::string_view dosNameA, std::string_view dosNameB);

} // namespace platform
