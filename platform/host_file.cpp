/*
 * Answers its questions by stat and fstat, opening nothing. Two of them turn a DOS name into a
 * host path first, while the test of an argument word takes the text as a host path just as typed.
 */
#include "platform/host_file.h"

#include <optional>
#include <string>
#include <sys/stat.h>

#include "platform/dos_name.h"

namespace platform {

namespace {

std::optional<struct stat> StatOf(std::string_view dosName) {
    const std::optional<std::string> hostPath = HostPathForExisting(dosName);
    struct stat info {};
    if (!hostPath || hostPath->empty() || ::stat(hostPath->c_str(), &info) != 0) return std::nullopt;
    return info;
}

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

bool IsOpenFile(const DosFile& file, std::string_view dosName) {
    struct stat open {};
    // The open side is identified through its descriptor, so it still counts after the file has
    // been renamed.
    if (!file.IsOpen() || ::fstat(file.fd, &open) != 0) return false;
    const std::optional<struct stat> named = StatOf(dosName);
    return named && SameInode(open, *named);
}

bool EntryExists(std::string_view dosName) {
    return StatOf(dosName).has_value();
}

bool IsHostPathWord(std::string_view word) {
    // Starting at 1 passes over a leading slash: "/tmp/x.prn" tests "/tmp", and "/L60/T4" tests
    // "/L60".
    for (std::size_t slash = word.find('/', 1); slash != std::string_view::npos;
         slash = word.find('/', slash + 1)) {
        const std::string folder(word.substr(0, slash));
        // "//P" keeps its DOS reading: the root alone is not taken as the folder named.
        if (folder.find_first_not_of('/') == std::string::npos) continue;
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    }
    return false;
}

} // namespace platform
