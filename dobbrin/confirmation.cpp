/*
 * Builds the announcement as a string for the caller to write, whereas AskOk itself writes the
 * question, the echo and the beep, and draws its keys from the source it is given.
 */
#include "dobbrin/confirmation.h"

#include "toolkit/sounds.h"
#include "toolkit/std_handles.h"

namespace dobbrin {

std::string ConfirmationLines(std::string_view dataFileName, std::string_view printerName,
                              int copies, std::string_view readFile, std::string_view outFile) {
    std::string text = "Found " + std::string(dataFileName) + " with ";
    text +=
        printerName.empty() ? std::string("printer data.") : "data for " + std::string(printerName);
    text += "\r\nSending ";
    // A count of 1 or less is not mentioned.
    if (copies >= 2) text += std::to_string(copies) + " copies of ";
    text += std::string(readFile) + " to " + std::string(outFile) + "\r\n";
    return text;
}

std::optional<bool> AskOk(const KeySource& keys) {
    toolkit::WriteStdOut("OK? ");
    for (;;) {
        const std::optional<platform::BiosKey> key = keys();
        // Kept apart from false, so the caller can tell a missing answer from a No.
        if (!key) return std::nullopt;
        char answer = static_cast<char>(key->character);
        if (answer >= 'a' && answer <= 'z') answer = static_cast<char>(answer - 'a' + 'A');
        // An extended key has character 0, so it is never taken for an answer.
        if (answer == '\r') answer = 'Y';
        // Enter has become Y by now, so the echo shows the answer taken, not the key pressed.
        if (answer == 'Y' || answer == 'N') {
            toolkit::WriteStdOut(std::string(1, answer) + "\r\n");
            return answer == 'Y';
        }
        toolkit::ErrorBeep();
    }
}

} // namespace dobbrin
