// Environment blocks in DOS layout, and the program's environment pointer.
//
// An environment block holds strings made of a name, "=" and a value, each ended by a byte 0,
// the whole list ended by an empty string (a second 0). The 16 bytes just below a block are a
// DOS memory block header: byte 0 "M", bytes 1-2 the owner (the program's segment prefix),
// bytes 3-4 the block's size in 16-byte paragraphs, the rest 0. The program's own block is
// built from the process environment; copies live on the heap, laid out the same way.
//
// Every routine here stays inside a block's Size: a string that is not followed by the list's
// final 0 inside the block is not part of the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

// One environment block.
struct EnvInfo {
    std::uint8_t* Seg = nullptr; // where the strings start (a paragraph boundary); null: none
    std::size_t Size = 0;        // bytes of the block from Seg on
    void* Block = nullptr;       // the heap block of a copy (Size + 31 bytes); null otherwise
};

// The owner written into the headers of the program's blocks: its segment prefix.
inline constexpr std::uint16_t ProgramSegmentPrefix = 0x0FF0;
inline constexpr std::ptrdiff_t NoEnvVar = -1;
inline constexpr std::size_t ShortStringMax = 255;

// info := empty; then, when the environment pointer names a block whose header has "M" and the
// program's segment prefix as owner, Seg := that block and Size := the header's paragraphs x 16.
void ReadEnvInfo(EnvInfo& info);
// When the largest free heap block holds size + 31 bytes: Block := that many bytes, all 0;
// Seg := the first paragraph boundary in it that leaves one whole paragraph below it inside the
// block; Size := size; the header below Seg says "M", the program's segment prefix and
// (size + 15) div 16 paragraphs. Otherwise info is left as it was (empty).
void AllocEnv(EnvInfo& info, std::size_t size);
// Where AllocEnv's Seg lies in a block at address: 16 bytes on at a paragraph boundary, else
// the second boundary after it (32 - address mod 16 bytes on).
std::size_t EnvStartOffset(std::uintptr_t address);
// Gives Block (Size + 31 bytes) back and empties info.
void FreeEnv(EnvInfo& info);
// When Seg is not null, the environment pointer names info's block: programs started from now
// on inherit it.
void SetEnvSeg(const EnvInfo& info);
// When both have a Seg: src.Size bytes (dst.Size - 1 when dst is smaller) are copied from src
// to dst, and the rest of dst is set to 0.
void CopyEnv(const EnvInfo& src, const EnvInfo& dst);

// The offset of the list's final empty string: the bytes of all its strings with their 0s.
// 0 without a Seg.
std::size_t EnvUsed(const EnvInfo& info);
// Size - EnvUsed - 1; 0 without a Seg.
std::size_t EnvFree(const EnvInfo& info);
// name is upper-cased and gets "=" appended unless it ends with one; the result is the offset
// of the first string that begins with it, or NoEnvVar (also without a Seg).
std::ptrdiff_t FindEnvVar(const EnvInfo& info, std::string& name);
// The value of the variable name (at most 255 characters); empty without a Seg, without a
// name, or when there is no such variable.
std::string GetEnvVar(const EnvInfo& info, std::string_view name);
// Sets the variable name to value (cut to 255 characters); an empty value removes it. False,
// with nothing changed, without a Seg, without a name, or when the new string does not fit.
// A name or value ends at a byte 0 in it, which would end the string in the block.
bool SetEnvVar(const EnvInfo& info, std::string_view name, std::string_view value);

// What the environment pointer names now: the strings' start and the bytes readable from it
// (Block is always null). Seg is null only when there is no environment at all.
EnvInfo EnvPointer();
// The environment pointer names info's strings (whatever they are, null included).
void PutEnvPointer(const EnvInfo& info);

// The program's own block from strings (each "NAME=value"), sized to the next paragraph, with
// a valid header or (validHeader false) a header that ReadEnvInfo refuses; the environment
// pointer names it. For tests, and for the built-in start from the process environment.
void InstallProgramEnvironment(const std::vector<std::string>& strings, bool validHeader = true);
// Drops an installed block: the next use builds the program's block from the process
// environment again.
void UseProcessEnvironment();

} // namespace korvan
