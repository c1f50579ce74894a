// Whether two names lead to one file: the same device and inode once links are followed.
#pragma once

#include <string_view>

namespace platform {

// True when both DOS names name existing files that are one and the same (device and inode
// match), however they are spelled and whatever links lead there.
bool SameFile(std::string_view a, std::string_view b);

} // namespace platform
