/*
 * Keeps environment blocks as flat bytes, edits them in place, and holds one pointer, with a read
 * limit, to the block in force. That pointer is filled on first use from the process environment,
 * unless a caller has put another block there. A copy goes through AllocEnv, CopyEnv, SetEnvVar
 * and SetEnvSeg; the pointer must be moved off it before FreeEnv, which leaves the pointer alone.
 * Lookups and edits rely on EnvUsed for how much of a block counts as list.
 */
#include "korvan/environment_block.h"

#include <algorithm>
#include <cstring>

#include "platform/command_processor.h"
#include "platform/memory.h"

namespace korvan {

namespace {

constexpr std::size_t Paragraph = 16;
constexpr std::size_t CopySlack = 31; // the header paragraph and up to 15 bytes to a boundary
constexpr std::uint8_t BlockMark = 'M';

// The program's own block (header, then the strings) and the environment pointer of its
// segment prefix, with how many bytes may be read from where it points.
std::vector<std::uint8_t> ownBlock;
// Borrowed, not owned: it points into ownBlock or into a caller's block, which must stay alive
// while it is in force.
std::uint8_t* envPointer = nullptr;
std::size_t envLimit = 0;
bool environmentReady = false;

// The count field has two bytes, so a larger block is recorded as 0xFFFF paragraphs instead of
// wrapping to a small number.
void WriteHeader(std::uint8_t* header, std::size_t paragraphs) {
    std::memset(header, 0, Paragraph);
    const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(paragraphs, 0xFFFF));
    header[0] = BlockMark;
    header[1] = static_cast<std::uint8_t>(ProgramSegmentPrefix & 0xFF);
    header[2] = static_cast<std::uint8_t>(ProgramSegmentPrefix >> 8);
    header[3] = static_cast<std::uint8_t>(count & 0xFF);
    header[4] = static_cast<std::uint8_t>(count >> 8);
}

void EnsureEnvironment() {
    // The flag decides, not a null pointer: a null set through PutEnvPointer must not start a
    // rebuild.
    if (!environmentReady) InstallProgramEnvironment(platform::ProcessEnvironment(), true);
}

// The string at offset i (i below EnvUsed): its bytes up to its 0.
std::string_view StringAt(const EnvInfo& info, std::size_t i) {
    const auto* start = info.Seg + i;
    // A 0 is found because EnvUsed counts only strings that end inside the block.
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(start, 0, info.Size - i));
    return {reinterpret_cast<const char*>(start), static_cast<std::size_t>(end - start)};
}

std::string UpperName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

} // namespace

void ReadEnvInfo(EnvInfo& info) {
    EnsureEnvironment();
    info = EnvInfo{};
    if (envPointer == nullptr) return;
    const std::uint8_t* header = envPointer - Paragraph;
    const unsigned owner = header[1] | (header[2] << 8);
    if (header[0] != BlockMark || owner != ProgramSegmentPrefix) return;
    const std::size_t paragraphs = header[3] | (header[4] << 8);
    info.Seg = envPointer;
    // The header counts whole paragraphs, so a copy of 100 bytes says 7, or 112 bytes; the limit
    // brings that back to 100.
    info.Size = std::min(paragraphs * Paragraph, envLimit);
}

std::size_t EnvStartOffset(std::uintptr_t address) {
    const std::size_t off = address % Paragraph;
    // An address 5 past a boundary gives 27, leaving room below for the 16-byte header. The worst
    // case, 1 past, gives 31, hence CopySlack.
    return off == 0 ? Paragraph : 2 * Paragraph - off;
}

void AllocEnv(EnvInfo& info, std::size_t size) {
    // Beyond this, size + CopySlack would wrap to a small number and pass the check below.
    if (size > SIZE_MAX - CopySlack) return;
    const std::size_t bytes = size + CopySlack;
    if (platform::LargestFreeBlock() < bytes) return;
    void* block = platform::Allocate(bytes);
    if (block == nullptr) return;
    std::memset(block, 0, bytes);
    auto* base = static_cast<std::uint8_t*>(block);
    info.Block = block;
    info.Seg = base + EnvStartOffset(reinterpret_cast<std::uintptr_t>(block));
    info.Size = size;
    WriteHeader(info.Seg - Paragraph, (size + Paragraph - 1) / Paragraph);
}

void FreeEnv(EnvInfo& info) {
    platform::Release(info.Block, info.Size + CopySlack);
    info = EnvInfo{};
}

void SetEnvSeg(const EnvInfo& info) {
    EnsureEnvironment();
    if (info.Seg != nullptr) PutEnvPointer(info);
}

void CopyEnv(const EnvInfo& src, const EnvInfo& dst) {
    if (src.Seg == nullptr || dst.Seg == nullptr || dst.Size == 0) return;
    // A smaller target keeps its last byte for a 0: 100 bytes into 60 copies 59.
    const std::size_t n = dst.Size < src.Size ? dst.Size - 1 : src.Size;
    std::memcpy(dst.Seg, src.Seg, n);
    std::memset(dst.Seg + n, 0, dst.Size - n);
}

std::size_t EnvUsed(const EnvInfo& info) {
    if (info.Seg == nullptr) return 0;
    std::size_t i = 0;
    // With A=1 and B=2 stored, i goes 0, 4, 8 and stops at the empty string, giving 8.
    while (i < info.Size && info.Seg[i] != 0) {
        const void* zero = std::memchr(info.Seg + i, 0, info.Size - i);
        if (zero == nullptr) break;
        const auto end =
            static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - info.Seg);
        // A string whose 0 is the block's last byte leaves no room for the list's final 0.
        if (end + 1 >= info.Size) break;
        i = end + 1;
    }
    return i;
}

std::size_t EnvFree(const EnvInfo& info) {
    if (info.Seg == nullptr) return 0;
    const std::size_t used = EnvUsed(info);
    return info.Size > used ? info.Size - used - 1 : 0;
}

std::ptrdiff_t FindEnvVar(const EnvInfo& info, std::string& name) {
    name = UpperName(name);
    if (name.empty() || name.back() != '=') name += '=';
    if (info.Seg == nullptr) return NoEnvVar;
    const std::size_t used = EnvUsed(info);
    for (std::size_t i = 0; i < used;) {
        const std::string_view s = StringAt(info, i);
        // The = in name keeps PATH from matching PATHEXT. Stored names are compared as they stand,
        // so a lower-case one is not found.
        if (s.starts_with(name)) return static_cast<std::ptrdiff_t>(i);
        i += s.size() + 1;
    }
    return NoEnvVar;
}

std::string GetEnvVar(const EnvInfo& info, std::string_view name) {
    if (info.Seg == nullptr || name.empty()) return {};
    std::string key(name);
    const std::ptrdiff_t pos = FindEnvVar(info, key);
    if (pos == NoEnvVar) return {};
    const std::string_view s = StringAt(info, static_cast<std::size_t>(pos));
    return std::string(s.substr(key.size(), ShortStringMax));
}

bool SetEnvVar(const EnvInfo& info, std::string_view name, std::string_view value) {
    // A 0 would end the string inside the block and cut the list there.
    name = name.substr(0, name.find('\0'));
    value = value.substr(0, value.find('\0'));
    if (info.Seg == nullptr || name.empty()) return false;
    value = value.substr(0, ShortStringMax);
    std::string key(name);
    const std::ptrdiff_t pos = FindEnvVar(info, key);
    std::size_t used = EnvUsed(info);
    const std::size_t need = value.size() + key.size();
    std::size_t oldLen = 0;
    std::size_t newString = 1; // a new name also needs its string's 0
    if (pos != NoEnvVar) {
        oldLen = StringAt(info, static_cast<std::size_t>(pos)).size();
        newString = 0;
    }
    // The list must stay shorter than Size to keep its final 0. With 8 of 16 bytes used, changing
    // A=1 to A=12345 compares 8 + 7 with 16 + 3 and fits, leaving 12 used. Nothing has been
    // written yet, so a refusal changes nothing.
    if (!value.empty() && used + need + newString >= info.Size + oldLen) return false;
    if (pos != NoEnvVar) {
        const auto at = static_cast<std::size_t>(pos);
        const std::size_t behind = at + oldLen + 1;
        // Closes the gap left by the old string; the ranges can overlap, hence memmove. The new
        // value is appended, so a changed variable moves to the list's end.
        std::memmove(info.Seg + at, info.Seg + behind, used - behind);
        used -= oldLen + 1;
    }
    if (!value.empty()) {
        std::memcpy(info.Seg + used, key.data(), key.size());
        std::memcpy(info.Seg + used + key.size(), value.data(), value.size());
        used += need;
    }
    // Supplies the new string's 0, which need leaves out, and the list's final 0.
    std::memset(info.Seg + used, 0, info.Size - used);
    return true;
}

EnvInfo EnvPointer() {
    EnsureEnvironment();
    return EnvInfo{envPointer, envLimit, nullptr};
}

void PutEnvPointer(const EnvInfo& info) {
    environmentReady = true;
    envPointer = info.Seg;
    envLimit = info.Seg != nullptr ? info.Size : 0;
}

void InstallProgramEnvironment(const std::vector<std::string>& strings, bool validHeader) {
    std::size_t used = 0;
    for (const std::string& s : strings)
        if (!s.empty()) used += s.size() + 1;
    // The first + 1 is the list's final 0: 8 bytes of strings take 1 paragraph, 16 take 2.
    const std::size_t paragraphs = (used + 1 + Paragraph - 1) / Paragraph;
    const std::size_t size = paragraphs * Paragraph;
    // This can move the storage, so the pointer is set again at the end and earlier EnvInfo values
    // for this block go stale.
    ownBlock.assign(Paragraph + size, 0);
    WriteHeader(ownBlock.data(), paragraphs);
    if (!validHeader) ownBlock[0] = 0;
    std::size_t at = Paragraph;
    for (const std::string& s : strings) {
        if (s.empty()) continue;
        std::memcpy(ownBlock.data() + at, s.data(), s.size());
        at += s.size() + 1;
    }
    PutEnvPointer(EnvInfo{ownBlock.data() + Paragraph, size, nullptr});
}

void UseProcessEnvironment() {
    environmentReady = false;
    envPointer = nullptr;
    envLimit = 0;
    ownBlock.clear();
}

} // namespace korvan
