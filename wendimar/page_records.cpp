/*
 * Stores page records in fixed-size chunks, packed where their fields fit and kept whole in a side
 * list where they do not. Append reserves heap for a new chunk, allocates it and then fills the
 * next slot; indexing reverses the packing. A failed Append leaves the size unchanged, so the
 * records already stored stay readable. Clear returns the reservations and readies the object for
 * reuse.
 */
#include "wendimar/page_records.h"

#include <algorithm>
#include <new>

#include "platform/memory.h"

namespace wendimar {

bool PageRecords::Append(const PageRecord& record) {
    try {
        // True when all chunks are full, and also for the very first record, when there are none.
        if (size_ == chunks_.size() * ChunkRecords) {
            if (hostFull_ || !platform::HoldHeap(ChunkHeapBytes)) {
                shortened_ = true;
                return false;
            }
            // Once the host has no memory left the rest of the file's pages fail at once: asking
            // again for every page costs more than counting them.
            std::unique_ptr<Chunk> chunk(new (std::nothrow) Chunk);
            if (chunk == nullptr) {
                platform::ReleaseHeld(ChunkHeapBytes);
                hostFull_ = shortened_ = true;
                return false;
            }
            try {
                chunks_.push_back(std::move(chunk));
            } catch (const std::bad_alloc&) {
                // The chunk frees itself, but its reservation must be given back by hand. The
                // rethrow goes to the outer handler, which reports the failure.
                platform::ReleaseHeld(ChunkHeapBytes);
                hostFull_ = true;
                throw;
            }
        }
        Chunk& chunk = *chunks_[size_ / ChunkRecords];
        const std::size_t slot = size_ % ChunkRecords;
        if (slot == 0) chunk.FirstPage = record.PageNumber;
        // A page before the chunk's first wraps to a large step and is kept unpacked.
        const std::uint64_t step = record.PageNumber - chunk.FirstPage;
        // A step of 255 is the marker for an unpacked record, so 254 is the largest that packs: in
        // a chunk starting at page 10, page 264 packs and page 265 does not.
        if (step < Unpacked && record.Margin <= 0xFF && record.Lines <= 0xFFFF &&
            record.Width <= 0xFFFF) {
            chunk.Records[slot] = PackedRecord{
                static_cast<std::uint8_t>(step), static_cast<std::uint8_t>(record.Margin),
                static_cast<std::uint16_t>(record.Lines), static_cast<std::uint16_t>(record.Width)};
        } else {
            // Indexes are added in rising order, which keeps this list sorted for the binary
            // search in operator[].
            unpacked_.emplace_back(size_, record);
            chunk.Records[slot] = PackedRecord{Unpacked, 0, 0, 0};
        }
    } catch (const std::bad_alloc&) {
        shortened_ = true;
        return false;
    }
    // Counted only once fully stored; after a failure the next Append uses the same slot.
    ++size_;
    return true;
}

PageRecord PageRecords::operator[](std::size_t index) const {
    const Chunk& chunk = *chunks_[index / ChunkRecords];
    const PackedRecord& packed = chunk.Records[index % ChunkRecords];
    if (packed.PageStep == Unpacked) {
        const auto found = std::lower_bound(unpacked_.begin(), unpacked_.end(), index,
                                            [](const std::pair<std::size_t, PageRecord>& kept,
                                               std::size_t at) { return kept.first < at; });
        return found->second;
    }
    return PageRecord{chunk.FirstPage + packed.PageStep, packed.Lines, packed.Width, packed.Margin};
}

void PageRecords::Clear() {
    // The amount depends on the number of chunks, so it is released before they are cleared.
    platform::ReleaseHeld(chunks_.size() * ChunkHeapBytes);
    chunks_.clear();
    chunks_.shrink_to_fit();
    unpacked_.clear();
    unpacked_.shrink_to_fit();
    size_ = 0;
    shortened_ = hostFull_ = false;
}

} // namespace wendimar
