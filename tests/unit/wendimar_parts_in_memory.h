// A text in memory counted in parts as the threads' count does, without threads: each part
// apart from its first line feed on, joined in order after the engine counted its head.
#pragma once

#include <algorithm>
#include <cstddef>

#include "wendimar/count_engine.h"
#include "wendimar/part_counter.h"

namespace wendimar::reference {

// Parts of partBytes, each fed in blocks of block; false when the engine did not stand at the
// end of a part after joining it (or stopped at a head's line feed).
inline bool CountInMemoryParts(const unsigned char* data, std::size_t size, const RunState& options,
                               std::size_t partBytes, std::size_t block, CountEngine& engine) {
    for (std::size_t start = 0; start < size; start += partBytes) {
        const std::size_t end = std::min(size, start + partBytes);
        PartCounter part(options, start);
        for (std::size_t at = start; at < end; at += block)
            part.Feed(data + at, std::min(block, end - at));
        const std::size_t head = part.Joinable() ? part.HeadEnd() : end;
        if (!engine.Feed(data + start, head - start)) return false;
        if (part.Joinable()) part.JoinTo(engine);
        if (engine.BytesSeen() != end) return false;
    }
    return true;
}

} // namespace wendimar::reference
