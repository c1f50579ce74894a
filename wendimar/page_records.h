// The page records of one file, kept in order in heap chunks that fail softly. The heap is
// reckoned in chunks of full records, as the page list always took from it; the host keeps the
// records packed in a fifth of that, so that a long file's list stays small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "wendimar/run_state.h"

namespace wendimar {

// Where a count puts the page records of a file, in page order.
class PageSink {
  public:
    // False (and the record is dropped) when there is no room for it.
    virtual bool Append(const PageRecord& record) = 0;

  protected:
    ~PageSink() = default;
};

class PageRecords final : public PageSink {
  public:
    PageRecords() = default;
    PageRecords(const PageRecords&) = delete;
    PageRecords& operator=(const PageRecords&) = delete;
    ~PageRecords() { Clear(); }

    // Appends a record; false (and the record is dropped) when the heap has no room for it.
    bool Append(const PageRecord& record) override;
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // True once an Append failed since the last Clear.
    bool Shortened() const { return shortened_; }
    PageRecord operator[](std::size_t index) const;
    // Gives every chunk back to the heap.
    void Clear();

  private:
    // Small chunks, so that a tight heap still takes most of the records it has room for.
    static constexpr std::size_t ChunkRecords = 64;
    static constexpr std::size_t ChunkHeapBytes = ChunkRecords * sizeof(PageRecord);

    // A record whose fields fit: its page counted from the chunk's first record's page.
    struct PackedRecord {
        std::uint8_t PageStep; // Unpacked: the record is in unpacked_
        std::uint8_t Margin;
        std::uint16_t Lines;
        std::uint16_t Width;
    };
    static constexpr std::uint8_t Unpacked = 0xFF;
    struct Chunk {
        std::uint64_t FirstPage = 0;
        PackedRecord Records[ChunkRecords];
    };

    std::vector<std::unique_ptr<Chunk>> chunks_;
    // The rare records that do not pack (a huge page or width, pages far apart), by index.
    std::vector<std::pair<std::size_t, PageRecord>> unpacked_;
    std::size_t size_ = 0;
    bool shortened_ = false;
    bool hostFull_ = false; // the host refused a chunk since the last Clear
};

} // namespace wendimar
