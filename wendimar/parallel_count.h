// A large regular file counted in parts on several threads at once, joined in order into the
// file's engine: the count comes out as if the engine had read every byte itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/dos_file.h"
#include "wendimar/count_engine.h"
#include "wendimar/run_state.h"

namespace wendimar {

struct PartsPlan {
    std::uint64_t PartBytes = std::uint64_t{2} << 20;
    std::size_t Threads = 0; // 0: one for every processor
    // Smaller files are counted by one thread: starting the others costs more than they save.
    std::uint64_t SmallestFile = std::uint64_t{16} << 20;
};

enum class PartsEnd {
    Counted, // the engine has counted from its position up to where it ends (BytesSeen())
    Stopped, // the engine's poll asked to stop at a line feed
};

// Counts the bytes of file from the engine's position up to size, reading them at their
// offsets (the handle's position is left as it was). Where a part could not be read whole
// (a read failure, or the file got shorter) the engine stops before it, so that reading on
// from BytesSeen() meets the same failure in order; when the plan gives no second thread for
// the file, nothing is counted. afterEachPart runs on the calling thread after every part
// joined (a progress line).
PartsEnd CountInParts(const platform::DosFile& file, std::uint64_t size, const RunState& options,
                      CountEngine& engine, const std::function<void()>& afterEachPart,
                      const PartsPlan& plan = {});

} // namespace wendimar
