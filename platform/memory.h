// The heap as the programs see it: a largest-free-block figure and allocation that fails softly.
#pragma once

#include <cstddef>

namespace platform {

// Bytes that one allocation can still get: PLATEN_HEAP less what is held, or a large figure.
std::size_t LargestFreeBlock();
// nullptr when the block cannot be had (never aborts); Release gives back what Allocate gave.
void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes);

} // namespace platform
