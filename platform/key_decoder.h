// Turns the bytes a terminal sends into BIOS keys. Pure: no I/O, the caller supplies time.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace platform {

class KeyDecoder {
  public:
    // How long a lone ESC waits for the rest of a sequence before it counts as the Esc key.
    static constexpr std::chrono::milliseconds EscTimeout{50};

    // Feeds one byte from the terminal.
    void Add(std::uint8_t byte);
    // Tells the decoder that no byte has come for `elapsed` since the last Add (the whole
    // silence, not an increment). From EscTimeout on, an unfinished sequence is settled: a lone
    // ESC becomes Esc, ESC [ and ESC O become Alt+[ and Alt+O, anything else is dropped.
    void Timeout(std::chrono::milliseconds elapsed);
    // True while the decoder holds an unfinished sequence (the caller should wait EscTimeout).
    bool Pending() const { return state_ != State::Ground; }
    bool HasKey() const { return !keys_.empty(); }
    // The oldest decoded key; only when HasKey().
    BiosKey TakeKey();
    // The key typed last of those waiting; only when HasKey().
    BiosKey NewestKey() const { return keys_.empty() ? BiosKey{} : keys_.back(); }

    // The next `CSI row ; column R` is a cursor position report, not Shift/Ctrl+F3. The
    // expectation lasts until a report comes, so a late reply never turns into a key.
    void ExpectCursorReport() { expectReport_ = true; }
    std::optional<CursorPosition> TakeCursorReport();

  private:
    enum class State { Ground, Escape, EscapeEscape, Csi, Ss3, LinuxFunction, Utf8, Skip };

    void AddGround(std::uint8_t byte);
    void AddEscape(std::uint8_t byte);
    void AddSequence(std::uint8_t byte);
    void AddUtf8(std::uint8_t byte);
    void FinishSequence(std::uint8_t finalByte);
    void EmitModifiedCharacter(int code, unsigned modifiers);
    void Emit(BiosKey key) { keys_.push_back(key); }
    void Reset();

    State state_ = State::Ground;
    bool altPrefix_ = false;     // ESC before a sequence: rxvt's and xterm's Alt+key
    std::string parameters_;     // the bytes between the introducer and the final byte
    char32_t utf8Code_ = 0;
    int utf8Remaining_ = 0;
    int utf8Length_ = 0;
    bool expectReport_ = false;
    std::optional<CursorPosition> report_;
    std::deque<BiosKey> keys_;
};

} // namespace platform
