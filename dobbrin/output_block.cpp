/*
 * Gathers small pieces in the block and passes them on in order; the last ones leave only when
 * WriteOutBlock is called.
 */
#include "dobbrin/output_block.h"

#include <algorithm>
#include <cstring>

namespace dobbrin {

namespace {

void PutInBlock(void* context, const char* bytes, std::size_t n) {
    OutputBlock& block = *static_cast<OutputBlock*>(context);
    // Size 100, Used 90, piece of 20: the 90 go out, then the 20 start the block.
    if (block.Used + n > block.Size) WriteOutBlock(block);
    if (n >= block.Size) {
        block.Write(bytes, n); // a piece as large as the block needs no copy
        return;
    }
    std::memcpy(block.Bytes + block.Used, bytes, n);
    block.Used += n;
}

} // namespace

ByteSink OutputBlockSink(OutputBlock& block) {
    return {&block, PutInBlock};
}

void WriteOutBlock(OutputBlock& block) {
    if (block.Used == 0) return;
    block.Write(block.Bytes, block.Used);
    block.Used = 0;
}

} // namespace dobbrin
