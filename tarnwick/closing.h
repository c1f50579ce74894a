// How every run of Tarnwick ends: two message lines at the foot of the band (on standard error
// without a terminal), the files closed as they are, and the exit code.
#pragma once

#include <string>

#include "platform/dos_file.h"

namespace tarnwick {

// The files a closing routine closes: the input and the two outputs.
struct OpenFiles {
    platform::DosFile input;
    platform::DosFile outputs[2];
};
extern OpenFiles files;

// The two lines as they are shown: each cut to 80; the upper one padded to the lower one's
// length; a text of up to 45 characters pushed right to 46.
struct ShownLines {
    std::string lower;
    std::string upper;
};
ShownLines FormatClosingLines(std::string lower, std::string upper);

// Shows upper on row T+2 and lower on row T+3, each ending in column 78, closes the files and
// ends the program with exit code 0.
[[noreturn]] void EndWithMessages(const std::string& lower, const std::string& upper);
// The same with the alarm, and exit code 1: a failure never reads as success.
[[noreturn]] void FailWithMessages(const std::string& lower, const std::string& upper);

} // namespace tarnwick
