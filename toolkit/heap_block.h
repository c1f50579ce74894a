// A block of the heap owned by one job, taken only after asking for the largest free block.
//
// The heap rule of every program (a failed allocation yields no block instead of stopping the
// program) needs no start-up step here: platform::Allocate already answers nullptr rather than
// aborting, so an empty HeapBlock is that answer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace toolkit {

class HeapBlock {
  public:
    // `bytes` from the heap when the largest free block holds them; an empty block otherwise.
    static HeapBlock Take(std::size_t bytes);

    HeapBlock() = default;
    HeapBlock(HeapBlock&& other) noexcept;
    HeapBlock& operator=(HeapBlock&& other) noexcept;
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    ~HeapBlock();

    explicit operator bool() const { return data_ != nullptr; }
    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

  private:
    HeapBlock(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    void Release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace toolkit
