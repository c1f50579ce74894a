// Dobbrin's run from the command line to its last message.
#pragma once

#include <string>
#include <vector>

#include "dobbrin/confirmation.h"

namespace dobbrin {

// The usage text for no arguments or a "?" in readfile; otherwise: readfile opened, the other
// arguments taken, the blocks allocated, the printer data found and loaded, the question asked
// (unless /B) with keys, the copies made, and the closing message. Never returns.
[[noreturn]] void RunDobbrin(const std::vector<std::string>& args, const KeySource& keys);

// The input block size: the smallest of 2/5 of the largest free heap block, 24576 and the size
// of readfile.
std::size_t InBlockSizeFor(std::size_t largestFree, std::uint64_t fileSize);

} // namespace dobbrin
