// The BIOS keyboard service over the terminal: key test and key read as (character, scan code).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {

// What the BIOS gives for one key: an ordinary key has its character and the scan code of the
// PC key that types it (Enter 0x0D/0x1C, Ctrl+Enter 0x0A/0x1C; 0 for a character typed as
// non-ASCII text, as for one typed with Alt and the keypad); an extended key has character 0
// and its PC scan code (Up 72, F1 59, Alt+X 45...).
struct BiosKey {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    bool operator==(const BiosKey&) const = default;
};

// True when a key waits. Cheap enough to call per line of a long job: the terminal is polled
// (and the before-wait hooks run) at most once every PollInterval, so the call is usually no
// system call at all. Enters raw mode on first use. Keys come from the terminal only, never
// from a redirected stdin; a job in the background sees no keys.
inline constexpr std::chrono::milliseconds PollInterval{10};
bool KeyPressed();
// Runs the before-wait hooks, then waits for the next key; nullopt when there is no terminal
// to read from (or it hung up).
std::optional<BiosKey> ReadKey();

// True when the key typed last of those waiting is Esc or Ctrl-C (polled as KeyPressed polls),
// without taking it: a wait of the printer layer ends on it and leaves the key for the program, whose
// own stop-key test then stops the job.
bool StopKeyWaiting();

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
