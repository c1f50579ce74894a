// The output block: the scanner's output gathers here and goes to the output a block at a time.
#pragma once

#include <cstddef>

#include "dobbrin/marker_scanner.h"

namespace dobbrin {

struct OutputBlock {
    char* Bytes = nullptr;
    std::size_t Size = 0; // may be 0: then every piece goes straight out
    std::size_t Used = 0;
    void (*Write)(const char* bytes, std::size_t n) = nullptr; // WriteOutput in the program
};

// A sink that fills block and writes it out before it would run over its size.
ByteSink OutputBlockSink(OutputBlock& block);
// Writes what the block holds and empties it.
void WriteOutBlock(OutputBlock& block);

} // namespace dobbrin
