// Copying a whole file to Korvan's output channel, with a progress line on row 24 and Esc to
// stop, and the message for each way it can end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvan {

// SendResult codes.
enum : std::uint8_t {
    SendDone = 0,
    SendStopped = 1,         // Esc
    SendCannotRead = 2,      // the source cannot be opened
    SendReadFailed = 3,      // reading it failed
    SendChannelNotReady = 4, // the channel is not available
    SendOutputShort = 5,     // the output ran short
    SendOutputFailed = 6,    // the output failed, or the source did not close
};

// The message for a result (dest is target, or "Printer" when target is empty). Every failure
// message ends with a character 0, except "Simon said STOP." and "Dunno What" (any other code).
std::string SendResultMessage(std::uint8_t result, std::string_view source, std::string_view target,
                              std::uint8_t outMode);

struct SendOutcome {
    std::uint8_t result = SendDone;
    std::string message; // for the caller to show after "Success: " or "Error: "
    bool Succeeded() const { return result == SendDone; }
};

// Copies the file named source (cut to 80) to the channel in blocks of up to 4096 bytes (never
// more than the largest free heap block), after testing that the channel is ready. A last byte
// 26 (Ctrl-Z) is not sent. Row 24 shows the bytes sent of the size while it runs; a waiting Esc
// stops it, and what was sent stays sent. target names the output in the message.
SendOutcome SendFile(std::string_view source, std::string_view target);

} // namespace korvan
