// F9 in the menu: the output switched from LPT1 to another printer port, a DOS device or a file,
// and back; the title line that names the output; and the helpers that go with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvan {

// The output back to a BIOS printer port (0 LPT1, 1 LPT2, 2 LPT3): the output file closed
// (errors ignored), no output name, the banner as title line.
void ResetToPrinter(std::uint8_t port);

// The output name without its directories, and the drive it is on.
struct ShortName {
    char drive = 'C';
    std::string name; // drive letter and ":" when the name starts with them, then the bare name
};
// A name whose second character is ":" is on that drive, else on currentDrive. Everything up to
// the last "\" (or "/") after the drive goes; the result is cut to 34 characters.
ShortName ShortNameOf(std::string_view name, char currentDrive);
// The same for the current drive; OutDrive := the drive. Gives the short name.
std::string MakeShortName(std::string_view name);

// The title line for an output other than LPT1: banner, a run of 0xCD to 76 characters, then
// " Sending to " + shown + " ".
std::string SendingTitle(std::string_view banner, std::string_view shown);

// Whether output may go to the file name (cut to 80): false for an empty or cancelled name or
// one holding Esc; a new file is created (closed again), "Can't open " + name when it cannot be;
// for an existing file the user chooses [A]dd (true), [O]verwrite (the file erased, true) or
// [S]kip (false), each answer shown for half a second.
bool AskOverwrite(std::string_view name);

// F9: from anything but LPT1 back to LPT1; from LPT1 the output asked for ("Switch output to
// what? "): LPT1-LPT3, PRN or COM1-COM3 (tested, with the printer-trouble report and LPT1 again
// when not ready), or a file (AskOverwrite). The title line then names the output, and the menu
// screen is drawn and shown again.
void SwitchOutput();

} // namespace korvan
