/*
 * Resolves each DOS name to a host path and compares what stat reports for the two.
 */
#include "platform/same_file.h"

#include <optional>
#include <string>
#include <sys/stat.h>

#include "platform/dos_name.h"

namespace platform {

namespace {

std::optional<struct stat> StatOf(std::string_view dosName) {
    const std::optional<std::string> path = HostPathForExisting(dosName);
    if (!path) return std::nullopt;
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0) return std::nullopt;
    return st;
}

} // namespace

bool SameFile(std::string_view a, std::string_view b) {
    const std::optional<struct stat> first = StatOf(a), second = StatOf(b);
    // Inode numbers are unique only within a device, so both must match. Two missing files compare
    // as different.
    return first && second && first->st_dev == second->st_dev && first->st_ino == second->st_ino;
}

} // namespace platform
