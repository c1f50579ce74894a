/*
 * Keeps a count of held bytes against a configurable limit, so that a request can be refused
 * before the host runs out. Allocate and HoldHeap add to the one count after asking
 * LargestFreeBlock; Release and ReleaseHeld must be given the same size to balance it.
 */
#include "platform/memory.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/environment.h"

namespace platform {

namespace {

constexpr std::size_t DefaultHeap = std::size_t{1} << 30;

std::size_t heldBytes = 0;

// PLATEN_HEAP in decimal bytes; anything else leaves the default.
std::size_t HeapSize() {
    std::string setting = GetEnv("PLATEN_HEAP");
    if (setting.empty()) return DefaultHeap;
    std::size_t value = 0;
    for (char c : setting) {
        if (c < '0' || c > '9') return DefaultHeap;
        std::size_t digit = static_cast<std::size_t>(c - '0');
        // Tested before multiplying, so that value * 10 + digit cannot wrap to a small heap.
        if (value > (SIZE_MAX - digit) / 10) return DefaultHeap;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::size_t LargestFreeBlock() {
    std::size_t heap = HeapSize();
    return heap > heldBytes ? heap - heldBytes : 0;
}

void* Allocate(std::size_t bytes) {
    if (bytes > LargestFreeBlock()) return nullptr;
    // malloc(0) may return null, which would look like a failure; the count still grows by 0.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block != nullptr) heldBytes += bytes;
    return block;
}

void Release(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    std::free(block);
    heldBytes -= bytes < heldBytes ? bytes : heldBytes;
}

bool HoldHeap(std::size_t bytes) {
    if (bytes > LargestFreeBlock()) return false;
    heldBytes += bytes;
    return true;
}

void ReleaseHeld(std::size_t bytes) {
    heldBytes -= bytes < heldBytes ? bytes : heldBytes;
}

} // namespace platform
