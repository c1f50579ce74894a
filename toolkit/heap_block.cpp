/*
 * Owns at most one heap allocation: Take gets it, a move hands it on and empties the source, and
 * the destructor returns it. The size is needed for the release, so pointer and size change
 * together.
 */
#include "toolkit/heap_block.h"

#include <utility>

#include "platform/memory.h"

namespace toolkit {

HeapBlock HeapBlock::Take(std::size_t bytes) {
    if (bytes == 0 || bytes > platform::LargestFreeBlock()) return {};
    auto* data = static_cast<std::uint8_t*>(platform::Allocate(bytes));
    if (data == nullptr) return {};
    return {data, bytes};
}

HeapBlock::HeapBlock(HeapBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

HeapBlock& HeapBlock::operator=(HeapBlock&& other) noexcept {
    // Without this test a self-move would release the block and leave the object empty.
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

HeapBlock::~HeapBlock() {
    Release();
}

void HeapBlock::Release() {
    if (data_ != nullptr) platform::Release(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace toolkit
