// A growable run of bytes taken from the program's heap (platform::Allocate), so that a page or
// a line that cannot be held is a result, never an abort.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarnwick {

class ByteBuffer {
  public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer();

    // Room for at least bytes in all; false (contents kept) when the heap cannot give it.
    bool Reserve(std::size_t bytes);
    // Appends count bytes; false (nothing appended) when there is no room to be had.
    bool Append(const void* data, std::size_t count) {
        if (size_ + count > capacity_ && !Grow(size_ + count)) return false;
        if (count > 0) __builtin_memcpy(data_ + size_, data, count);
        size_ += count;
        return true;
    }
    bool Append(std::string_view s) { return Append(s.data(), s.size()); }
    // Bytes that fit without growing, and an append of at most that many.
    std::size_t Room() const { return capacity_ - size_; }
    void AppendInRoom(const void* data, std::size_t count) {
        __builtin_memcpy(data_ + size_, data, count);
        size_ += count;
    }
    bool Append(char c) { return Append(&c, 1); }

    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }
    bool Empty() const { return size_ == 0; }
    std::string_view View() const { return {reinterpret_cast<const char*>(data_), size_}; }
    char Back() const { return static_cast<char>(data_[size_ - 1]); }
    void Shrink(std::size_t size) { size_ = size < size_ ? size : size_; }
    void Clear() { size_ = 0; }
    // Gives the storage back to the heap.
    void Release();

  private:
    bool Grow(std::size_t needed);

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace tarnwick
