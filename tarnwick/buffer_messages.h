// The upper closing line of a start without room for the page buffer.
#pragma once

#include <cstddef>
#include <string>

namespace tarnwick {

// "Got " + the free memory + "  Need " + the buffer's size, both in hexadecimal: the free memory
// as one word below 65,536, else as its high and low words ("0001:0000").
std::string NoBufferText(std::size_t free, std::size_t need);

} // namespace tarnwick
