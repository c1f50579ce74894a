// The heap as the programs see it: a largest-free-block figure and allocation that fails softly.
#pragma once

#include <cstddef>

namespace platform {

// Bytes that one allocation can still get: PLATEN_HEAP less what is held, or a large figure.
std::size_t LargestFreeBlock();
// nullptr when the block cannot be had (never aborts); Release gives back what Allocate gave.
void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes);

// Counts bytes as held without taking memory for them, for data the host keeps in a smaller
// form than the one the heap figures are reckoned in: false, with nothing held, when they do
// not fit, as Allocate fails. ReleaseHeld gives back what HoldHeap held.
bool HoldHeap(std::size_t bytes);
void ReleaseHeld(std::size_t bytes);

} // namespace platform
