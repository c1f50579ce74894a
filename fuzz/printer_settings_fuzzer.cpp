// The printer settings over arbitrary text: PLATEN_LPTn_STATUS values against a plain reading,
// DOS device names, and PLATEN_<DEVICE> targets (read back, never opened: a fuzzed "|command"
// must not run).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/device.h"
#include "platform/dos_name.h"
#include "platform/printer_port.h"

namespace {

std::optional<unsigned> PlainStatus(std::string_view text) {
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    bool tooLarge = false;
    for (char c : text) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
        if (digit >= static_cast<int>(base)) return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
        if (value > 0xFF) {
            tooLarge = true;
            value = 0x100;
        }
    }
    if (tooLarge) return std::nullopt;
    return value;
}

constexpr std::size_t MaxSetting = 4096;

// One PLATEN_<DEVICE> variable in a buffer of its own, put in the environment once and then
// rewritten in place: setenv keeps every value it was ever given, which a long run would pile up.
struct SettingBuffer {
    const char* device;
    char text[64 + MaxSetting + 1] = {};
    void Set(const std::string& value) {
        const std::string entry = std::string("PLATEN_") + device + "=" + value;
        std::memcpy(text, entry.c_str(), entry.size() + 1);
    }
};

SettingBuffer (&Settings())[3] {
    static SettingBuffer buffers[3] = {{"LPT1"}, {"PRN"}, {"COM2"}};
    static const bool put = [] {
        for (SettingBuffer& buffer : buffers) {
            buffer.Set("");
            ::putenv(buffer.text);
        }
        return true;
    }();
    (void)put;
    return buffers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes), size);
    const std::optional<std::uint8_t> status = platform::ParseStatusSetting(text);
    const std::optional<unsigned> plain = PlainStatus(text);
    if (status.has_value() != plain.has_value() || (status && *status != *plain)) std::abort();

    if (const std::optional<platform::DeviceId> device = platform::DeviceFromName(text)) {
        std::string_view bare = text;
        if (!bare.empty() && bare.back() == ':') bare.remove_suffix(1);
        if (!platform::SameDosName(bare, platform::DeviceLabel(*device))) std::abort();
    }

    // A setting is the target as written; the environment cannot hold a NUL. An empty value is
    // as good as none.
    const std::string setting = text.substr(0, std::min(text.find('\0'), MaxSetting));
    for (SettingBuffer& buffer : Settings()) {
        buffer.Set(setting);
        const platform::DeviceId id = *platform::DeviceFromName(buffer.device);
        const std::string target = platform::DeviceTarget(id);
        if (!setting.empty() && target != setting) std::abort();
        if (platform::DeviceTargetIsPipe(id) != (!target.empty() && target.front() == '|'))
            std::abort();
        buffer.Set("");
    }
    return 0;
}
