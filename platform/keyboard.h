// The BIOS keyboard service over the terminal: key test and key read as (character, scan code).
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// What the BIOS gives for one key: an ordinary key has its character (and a scan code of 0 when
// the terminal does not tell it); an extended key has character 0 and its PC scan code.
struct BiosKey {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    bool operator==(const BiosKey&) const = default;
};

// True when a key waits. Cheap enough to call per line of a long job: the terminal is polled
// at most once every few milliseconds, so the call is usually no system call at all.
bool KeyPressed();
// Waits for the next key; nullopt when there is no terminal to read from.
std::optional<BiosKey> ReadKey();

} // namespace platform
