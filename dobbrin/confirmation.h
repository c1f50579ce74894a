// The question before the copying: what will be sent where, and "OK? ".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace dobbrin {

// The two lines before the question: "Found " + data file + " with " + ("data for " + printer
// name, or "printer data." without a name), and "Sending " (+ copies + " copies of ") +
// readfile + " to " + outfile; each with CR LF.
std::string ConfirmationLines(std::string_view dataFileName, std::string_view printerName,
                              int copies, std::string_view readFile, std::string_view outFile);

// Keys for the question; nullopt when there is no keyboard to read from.
using KeySource = std::function<std::optional<platform::BiosKey>()>;

// "OK? ", then keys until Enter, N or Y (any case; any other key gets the error beep); the answer
// letter and CR LF are written, Enter counting as Y. True for yes; nullopt when the keys ran out
// before an answer.
std::optional<bool> AskOk(const KeySource& keys);

} // namespace dobbrin
