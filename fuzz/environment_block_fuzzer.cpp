// Environment blocks of any content and size, edited with names and values of any bytes: every
// routine stays inside the block, and a block that SetEnvVar changed ends its list inside it.
//
// Input: two bytes of block size (1-1024), then name, byte 1, value, byte 1, the block's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "korvan/environment_block.h"

namespace {

std::string_view TakeField(std::string_view& rest) {
    const std::size_t end = rest.find('\x01');
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return field;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

// The list ends inside the block and every byte after it is 0.
void CheckWellFormed(const korvan::EnvInfo& info) {
    const std::size_t used = korvan::EnvUsed(info);
    Check(used < info.Size);
    Check(korvan::EnvFree(info) == info.Size - used - 1);
    for (std::size_t i = used; i < info.Size; ++i)
        Check(info.Seg[i] == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t blockSize = ((data[0] | (data[1] << 8)) % 1024) + 1;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string_view name = TakeField(rest);
    const std::string_view value = TakeField(rest);

    korvan::EnvInfo info;
    korvan::AllocEnv(info, blockSize);
    if (info.Seg == nullptr) return 0;
    // An empty view may have no data pointer, which memcpy must not be given.
    if (!rest.empty()) std::memcpy(info.Seg, rest.data(), std::min(rest.size(), blockSize));

    const std::size_t used = korvan::EnvUsed(info);
    Check(used < info.Size);
    Check(korvan::EnvFree(info) + used + 1 == info.Size);
    std::string key(name);
    const std::ptrdiff_t pos = korvan::FindEnvVar(info, key);
    Check(pos == korvan::NoEnvVar || static_cast<std::size_t>(pos) < used);
    Check(korvan::GetEnvVar(info, name).size() <= korvan::ShortStringMax);
    if (korvan::SetEnvVar(info, name, value)) CheckWellFormed(info);

    // On an empty block of the same size a clean name reads back what was set.
    korvan::EnvInfo fresh;
    korvan::AllocEnv(fresh, blockSize);
    const bool clean = !name.empty() && name.find('\0') == std::string_view::npos &&
                       name.find('=') == std::string_view::npos &&
                       value.find('\0') == std::string_view::npos;
    if (fresh.Seg != nullptr && korvan::SetEnvVar(fresh, name, value)) {
        CheckWellFormed(fresh);
        if (clean) Check(korvan::GetEnvVar(fresh, name) == value.substr(0, korvan::ShortStringMax));
    }
    korvan::CopyEnv(info, fresh);
    if (fresh.Seg != nullptr) Check(korvan::EnvUsed(fresh) < fresh.Size);
    korvan::FreeEnv(fresh);
    korvan::FreeEnv(info);
    return 0;
}
