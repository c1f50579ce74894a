// Turns the bytes a terminal sends into BIOS keys. Pure: no I/O, the caller supplies time.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/keyboard.h"

namespace platform {

class KeyDecoder {
  public:
    // How long a lone ESC waits for the rest of a sequence before it counts as the Esc key.
    static constexpr std::chrono::milliseconds EscTimeout{50};

    // Feeds one byte from the terminal.
    void Add(std::uint8_t byte);
    // Tells the decoder that no byte came for `elapsed` since the last Add.
    void Timeout(std::chrono::milliseconds elapsed);
    // True while the decoder holds an unfinished sequence (the caller should wait EscTimeout).
    bool Pending() const { return !partial_.empty(); }
    bool HasKey() const { return !keys_.empty(); }
    BiosKey TakeKey();

  private:
    void Flush();
    std::string partial_;
    std::deque<BiosKey> keys_;
};

} // namespace platform
