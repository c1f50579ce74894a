#include "wendimar/page_records.h"

#include <new>

#include "platform/memory.h"

namespace wendimar {

bool PageRecords::Append(const PageRecord& record) {
    if (size_ == chunks_.size() * ChunkRecords) {
        void* block = platform::Allocate(ChunkRecords * sizeof(PageRecord));
        if (block == nullptr) {
            shortened_ = true;
            return false;
        }
        try {
            chunks_.push_back(static_cast<PageRecord*>(block));
        } catch (const std::bad_alloc&) {
            platform::Release(block, ChunkRecords * sizeof(PageRecord));
            shortened_ = true;
            return false;
        }
    }
    new (&chunks_[size_ / ChunkRecords][size_ % ChunkRecords]) PageRecord(record);
    ++size_;
    return true;
}

void PageRecords::Clear() {
    for (PageRecord* chunk : chunks_) platform::Release(chunk, ChunkRecords * sizeof(PageRecord));
    chunks_.clear();
    size_ = 0;
    shortened_ = false;
}

} // namespace wendimar
