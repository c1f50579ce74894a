// What a DOS name stands for on the host: whether two names are one file, so a program never
// writes over the file it reads, and whether a name is something other than a file.
#pragma once

#include <string_view>

namespace platform {

// True when both names resolve to existing files with the same device and inode (hard and
// symbolic links included). A name that does not exist is never the same file.
bool SameExistingFile(std::string_view dosNameA, std::string_view dosNameB);

// True when the name exists but is no regular file (a folder, a device, a FIFO, a socket):
// opening a FIFO to read it would wait for a writer, and a device could be read without end.
bool IsSpecialFile(std::string_view dosName);

} // namespace platform
