// The places of a piece's control bytes as one list, on processors that compress vectors
// (AVX-512 VBMI2). The counting engine then walks one list per piece instead of one set of bits
// per 64-byte chunk: a chunk's walk ends after a count of control bytes that varies at random
// in a text with tabs, and the processor mispredicts that end about once a chunk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wendimar/chunk_mask.h"

namespace wendimar {

// The most chunks of one piece, and the room its list needs: a list is written in whole
// vectors of 32 places, so up to 31 places beyond its end are scratch.
constexpr std::size_t PieceChunks = 64;
constexpr std::size_t ControlListRoom = PieceChunks * ChunkBytes + 32;

// Whether ListControlBytes may be called: the processor can, and nobody turned the lists off.
bool ControlListsOn();
// Off, the engine walks the bits of each chunk, as on any other processor (for tests and
// benchmarks; not safe to call while another thread counts).
void AllowControlLists(bool allowed);

// For the length bytes of piece (at most PieceChunks chunks): the places of its bytes below
// PlainFloor in order, into places (ControlListRoom of them); into texts[c] the text bits of
// chunk c, set for each byte that is neither below PlainFloor nor a space; high when some byte
// is 0x80 or above. Returns the count.
std::size_t ListControlBytes(const unsigned char* piece, std::size_t length, std::uint64_t* texts,
                             std::uint16_t* places, bool& high);

} // namespace wendimar
