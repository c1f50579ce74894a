#include "tarnwick/output_blocks.h"

#include "tarnwick/byte_buffer.h"
#include "tarnwick/closing.h"

namespace tarnwick {

namespace {

ByteBuffer blocks[2];
// Set while a write is under way, so that a signal's exit step does not write a block twice.
volatile bool writing = false;

bool WriteOut(int output, const void* bytes, std::size_t count) {
    if (count == 0) return true;
    writing = true;
    const bool ok = platform::WriteBytes(files.outputs[output - 1], bytes, count).Ok();
    writing = false;
    return ok;
}

bool FlushBlock(int output) {
    ByteBuffer& block = blocks[output - 1];
    const bool ok = WriteOut(output, block.Data(), block.Size());
    block.Clear();
    return ok;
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
    if (writing) return;
    (void)FlushOutputBlocks();
    for (platform::DosFile& out : files.outputs)
        if (out.IsOpen()) (void)platform::Close(out);
}

bool FlushOutputBlocks() {
    bool ok = true;
    for (int output = 1; output <= 2; ++output)
        ok = (!files.outputs[output - 1].IsOpen() || FlushBlock(output)) && ok;
    return ok;
}

} // namespace tarnwick
