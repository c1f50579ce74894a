#include "wendimar/part_counter.h"

#include <cstring>
#include <new>

namespace wendimar {

bool PartRecords::Append(const PageRecord& record) {
    if (overflowed_ || list_.size() >= Limit) {
        overflowed_ = true;
        return false;
    }
    try {
        list_.push_back(record);
    } catch (const std::bad_alloc&) {
        overflowed_ = true;
        return false;
    }
    return true;
}

PartCounter::PartCounter(const RunState& options, std::uint64_t start)
    : options_(options), headEnd_(start) {}

void PartCounter::Feed(const unsigned char* data, std::size_t size) {
    if (!engine_) {
        const void* lineFeed = std::memchr(data, '\n', size);
        if (lineFeed == nullptr) {
            headEnd_ += size;
            return;
        }
        const std::size_t head =
            static_cast<std::size_t>(static_cast<const unsigned char*>(lineFeed) - data + 1);
        headEnd_ += head;
        engine_.emplace(options_, records_, PartStart{headEnd_});
        data += head;
        size -= head;
    }
    if (!records_.Overflowed()) (void)engine_->Feed(data, size);
}

} // namespace wendimar
