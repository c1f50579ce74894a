// Korvan's output channel: where its codes go (a BIOS printer port, a DOS device or a file),
// the output file of the last two, sending codes, and the printer-trouble message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device.h"
#include "platform/dos_file.h"
#include "platform/result.h"
#include "toolkit/screen_buffer.h"

namespace korvan {

// Values of OutMode.
enum : std::uint8_t { BiosPrinter = 0, DosDevice = 1, OutFile = 2 };

// The output file of DosDevice (a device target) and OutFile (a disk file, record size 1).
struct OutputFile {
    platform::DosFile file;
    std::optional<platform::DeviceId> device;
    bool IsOpen() const { return file.IsOpen() || device.has_value(); }
};

struct OutputChannel {
    std::uint8_t OutMode = BiosPrinter;
    std::uint8_t PortNo = 0; // BIOS port of BiosPrinter: 0 LPT1, 1 LPT2, 2 LPT3
    std::string OutName;     // device name or file path (up to 80); empty for a BIOS port
    char OutDrive = 'Z';     // drive of the output file, tested before file output
    OutputFile Output;
};

extern OutputChannel channel;

// The channel as the program starts: LPT1 through the BIOS, no output file (one still open
// is closed), OutDrive "Z".
void ResetOutputChannel();
// Tells the exit routines about the output file (whether it is a disk file, its drive, the
// function-key bar, how to close it). Once, at start-up.
void InstallOutputChannel();

// Opens the output file on a device name for writing (PRN, COM1...); any other name is opened
// as OpenOutputAtEnd does. A file still open is closed first.
platform::Status OpenOutputDevice(std::string_view name);
// Opens the named file for writing (record size 1), positioned at its end; a file that does
// not exist is created. Other failures create nothing, so an existing file is never emptied.
platform::Status OpenOutputAtEnd(std::string_view name);
// Closes the output file; FileNotOpen when none is open. A device target stays open for the
// program's later writes and is closed when the program ends.
platform::Status CloseOutputFile();

// s at the end of the output file (a device simply takes it); FileNotOpen when none is open.
platform::Status AppendToOutput(std::string_view s);
// s and CR LF, as AppendLineToFile writes them.
platform::Status AppendLineToOutput(std::string_view s);

// The bytes of s to the channel: BiosPrinter through the BIOS writer on PortNo (nothing for an
// empty s), the others appended to the output file. False when not every byte got there, so
// that a failure is never shown as sent.
[[nodiscard]] bool SendCodes(std::string_view s);

// Closes every printer and serial target the program used (held bytes go out first; a spooler
// is waited for); false when one failed, a spooler that ended with a failure included.
[[nodiscard]] bool ClosePrinterTargets();

// The printer-trouble message on row 2 over a saved screen, waiting for a key: OutName + " seems
// to be out to lunch." for a device or file, else "Printer says " and the status text of status
// (of a fresh status read of PortNo when status is 0). The screen comes back afterwards.
void ReportPrinterTrouble(std::uint8_t status);

// The program's screen buffer, for saving the screen before a message or a shell; when the
// program has none, standIn is allocated and given instead (the caller frees it).
toolkit::ScreenBuffer& ProgramScreenOr(toolkit::ScreenBuffer& standIn);

} // namespace korvan
