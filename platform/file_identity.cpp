/*
 * Resolves DOS names to host paths and judges them by what stat reports; a name that cannot be
 * resolved or examined answers false to both questions.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/dos_name.h"

namespace platform {

namespace {

std::optional<struct stat> StatOf(std::string_view dosName) {
    const std::optional<std::string> host = HostPathForExisting(dosName);
    if (!host || host->empty()) return std::nullopt;
    struct stat info {};
    // stat follows symbolic links, so a dangling link counts as missing.
    if (stat(host->c_str(), &info) != 0) return std::nullopt;
    return info;
}

} // namespace

bool SameExistingFile(std::string_view dosNameA, std::string_view dosNameB) {
    const std::optional<struct stat> a = StatOf(dosNameA);
    if (!a) return false;
    const std::optional<struct stat> b = StatOf(dosNameB);
    // Inode numbers are unique only within one device, so both must agree.
    return b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

bool IsSpecialFile(std::string_view dosName) {
    const std::optional<struct stat> info = StatOf(dosName);
    return info && !S_ISREG(info->st_mode);
}

} // namespace platform
