// The page records of one file, kept in order in heap chunks that fail softly.
#pragma once

#include <cstddef>
#include <vector>

#include "wendimar/run_state.h"

namespace wendimar {

class PageRecords {
  public:
    PageRecords() = default;
    PageRecords(const PageRecords&) = delete;
    PageRecords& operator=(const PageRecords&) = delete;
    ~PageRecords() { Clear(); }

    // Appends a record; false (and the record is dropped) when the heap has no room for it.
    bool Append(const PageRecord& record);
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // True once an Append failed since the last Clear.
    bool Shortened() const { return shortened_; }
    const PageRecord& operator[](std::size_t index) const {
        return chunks_[index / ChunkRecords][index % ChunkRecords];
    }
    // Gives every chunk back to the heap.
    void Clear();

  private:
    // Small chunks, so that a tight heap still takes most of the records it has room for.
    static constexpr std::size_t ChunkRecords = 64;
    std::vector<PageRecord*> chunks_;
    std::size_t size_ = 0;
    bool shortened_ = false;
};

} // namespace wendimar
