// The file to split as the host has it: only a regular file is split, and its name is used whole
// (a host path may be longer than the 80 characters a DOS name string held).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

// True when the name is a regular file that opens for reading. A folder, device or FIFO is
// never opened: a FIFO would hold the run at its open and a device could be read without end.
bool SplittableFile(std::string_view name);

// The size of the named file in bytes; nullopt when it cannot be opened.
std::optional<std::uint64_t> InputSize(std::string_view name);

} // namespace tarnwick
