// The two output files take their pages through one block each: pages are collected until the
// next would not fit, so a run of short pages costs one write per block, not one per page. A
// page larger than the block goes out with one write of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnwick {

inline constexpr std::size_t OutputBlockSize = 65536;

// Adds a whole page for output 1 or 2 (files.outputs[0] or [1]). False when a write the page
// caused did not take every byte.
bool WriteOutputPage(int output, const std::uint8_t* bytes, std::size_t count);
// Writes what the blocks hold; false when an output did not take it all. The blocks stay
// empty afterwards, so a second call writes nothing.
bool FlushOutputBlocks();
// The exit step for a run ended by a signal: the finished pages in the blocks are written and
// the outputs closed (nothing happens once the closing routines have closed them). An output
// caught in the middle of a write is left as that write leaves it; the other is still written.
void CloseOutputsAtExit();

} // namespace tarnwick
