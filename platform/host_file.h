// Questions about names on the host file system that DOS never had to ask: is this name the
// open file under another name, is anything there at all, and is this argument word a host path
// rather than DOS options. (Two names compare with SameExistingFile, platform/file_identity.h.)
#pragma once

#include <string_view>

#include "platform/dos_file.h"

namespace platform {

// True when dosName names the file that is open in file: the same device and inode once
// symbolic links are followed, so a hard link, a symbolic link or a linked folder counts.
bool IsOpenFile(const DosFile& file, std::string_view dosName);

// True when the DOS name names an existing entry of any kind (a file, a folder, a device), links
// followed; it is never opened.
bool EntryExists(std::string_view dosName);

// True when the argument word is a host path: its text up to some "/" after the first
// character (a leading "/" included) is an existing folder ("notes/a.txt", "/tmp/x.prn",
// "../x", "/dev/null"). Other words keep their DOS reading ("/L60/T4", "chapter.txt/V"), and
// so does a word whose only folder would be the root named by slashes alone ("//P").
bool IsHostPathWord(std::string_view word);

} // namespace platform
