#include "tarnwick/byte_buffer.h"

#include <cstring>

#include "platform/memory.h"

namespace tarnwick {

ByteBuffer::~ByteBuffer() {
    Release();
}

void ByteBuffer::Release() {
    platform::Release(data_, capacity_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

bool ByteBuffer::Reserve(std::size_t bytes) {
    if (bytes <= capacity_) return true;
    auto* block = static_cast<std::uint8_t*>(platform::Allocate(bytes));
    if (block == nullptr) return false;
    if (size_ > 0) std::memcpy(block, data_, size_);
    platform::Release(data_, capacity_);
    data_ = block;
    capacity_ = bytes;
    return true;
}

bool ByteBuffer::Grow(std::size_t needed) {
    // Doubling keeps appends cheap; when the double cannot be had, exactly what is needed may.
    std::size_t wanted = capacity_ * 2;
    if (wanted < needed) wanted = needed;
    if (wanted < 256) wanted = 256;
    return Reserve(wanted) || Reserve(needed);
}

} // namespace tarnwick
