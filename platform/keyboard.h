// The BIOS keyboard service over the terminal: key test and key read as (character, scan code).
#pragma once

#include <chrono>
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
// (and the before-wait hooks run) at most once every PollInterval, so the call is usually no
// system call at all. Enters raw mode on first use. Keys come from the terminal only, never
// from a redirected stdin.
inline constexpr std::chrono::milliseconds PollInterval{10};
bool KeyPressed();
// Runs the before-wait hooks, then waits for the next key; nullopt when there is no terminal
// to read from (or it hung up).
std::optional<BiosKey> ReadKey();

// Where the terminal says its cursor is (1-based), from a cursor position report.
struct CursorPosition {
    int row = 0;
    int column = 0;
    bool operator==(const CursorPosition&) const = default;
};
// Asks the terminal where its cursor is (1-based) and waits up to `timeout` for the answer;
// nullopt without a terminal or when it does not answer in time. Keys typed meanwhile are
// kept for ReadKey, and a late answer is never taken for a key.
std::optional<CursorPosition> QueryCursorPosition(std::chrono::milliseconds timeout);

} // namespace platform
