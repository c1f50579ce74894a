#include "tarnwick/output_blocks.h"

#include <atomic>
#include <csignal>

#include "tarnwick/byte_buffer.h"
#include "tarnwick/closing.h"

namespace tarnwick {

namespace {

ByteBuffer blocks[2];
// The output (1 or 2) whose bytes are being written, 0 when none: a signal's exit step leaves that
// one alone (its write may already have gone out, so a second would repeat pages) and writes the
// other output's block.
volatile std::sig_atomic_t busyOutput = 0;

// Writes count bytes to the output; a block that was written is emptied before the output counts
// as idle again.
bool WriteOut(int output, const void* bytes, std::size_t count, ByteBuffer* written = nullptr) {
    if (count == 0) return true;
    busyOutput = output;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const bool ok = platform::WriteBytes(files.outputs[output - 1], bytes, count).Ok();
    if (written != nullptr) written->Clear();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    busyOutput = 0;
    return ok;
}

bool FlushBlock(int output) {
    ByteBuffer& block = blocks[output - 1];
    return WriteOut(output, block.Data(), block.Size(), &block);
}

} // namespace

bool WriteOutputPage(int output, const std::uint8_t* bytes, std::size_t count) {
    ByteBuffer& block = blocks[output - 1];
    if (block.Capacity() == 0 && !block.Reserve(OutputBlockSize))
        return WriteOut(output, bytes, count); // no room for a block: the page on its own
    if (block.Room() < count && !FlushBlock(output)) return false;
    if (block.Room() < count) return WriteOut(output, bytes, count);
    block.AppendInRoom(bytes, count);
    return true;
}

void CloseOutputsAtExit() {
    const int busy = busyOutput; // taken first: the writes below set it themselves
    for (int output = 1; output <= 2; ++output) {
        platform::DosFile& out = files.outputs[output - 1];
        if (output == busy || !out.IsOpen()) continue;
        (void)FlushBlock(output);
        (void)platform::Close(out);
    }
}

bool FlushOutputBlocks() {
    bool ok = true;
    for (int output = 1; output <= 2; ++output)
        ok = (!files.outputs[output - 1].IsOpen() || FlushBlock(output)) && ok;
    return ok;
}

} // namespace tarnwick
