/*
 * Copies values out of the process environment as strings, so an unset variable and an empty one
 * look the same.
 */
#include "platform/environment.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

std::string GetEnv(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::string(value) : std::string();
}

std::string DosPath() {
    std::string path = GetEnv("PATH");
    std::replace(path.begin(), path.end(), ':', ';');
    return path;
}

} // namespace platform
