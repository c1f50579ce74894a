// The BIOS printer service (interrupt 0x17) over the LPT1-LPT3 targets of device.h, and the DOS
// standard printer handle (handle 4, the PRN target).
//
// Status bytes are in the BIOS form (AH of function 2): a Linux parallel or USB printer device
// gives its real status lines (LPGETSTATUS); a file, a spooler pipe or another device answers
// ready (0x90); a target that cannot be opened, or whose last write failed, answers 0x09;
// PLATEN_LPTn_STATUS (hex as 0x28, or decimal) forces port n's status byte for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/result.h"

namespace platform {

// Bits of the BIOS status byte (bits 1 and 2 are not used).
inline constexpr std::uint8_t PrinterTimeOut = 0x01, PrinterIoError = 0x08, PrinterSelected = 0x10,
                              PrinterOutOfPaper = 0x20, PrinterAcknowledge = 0x40,
                              PrinterNotBusy = 0x80;
// Not busy and selected: what a file or a pipe answers.
inline constexpr std::uint8_t PrinterStatusReady = 0x90;
// Time-out and I/O error: a target that cannot be opened, or whose last write failed.
inline constexpr std::uint8_t PrinterStatusUnavailable = 0x09;
// BIOS ports 0-2 are LPT1-LPT3; any other port number has no printer behind it.
inline constexpr int PrinterPortCount = 3;

// LPGETSTATUS lines to the BIOS form. The parallel port's error and acknowledge lines are
// active low, so bits 3 and 6 are inverted as the PC BIOS does; bits 0-2 come back clear (the
// time-out bit is the layer's own). A USB printer has only the error, select and paper-empty
// lines (error inverted the same way) and no busy line, so bit 7 (not busy) is set for it.
std::uint8_t BiosStatusFromLines(std::uint8_t lines, bool usbPrinter);

// The value of a PLATEN_LPTn_STATUS setting: "0x28" (or 0X) in hex, else decimal; nullopt for
// an empty, malformed or out-of-range (above 255) text, which forces nothing.
std::optional<std::uint8_t> ParseStatusSetting(std::string_view text);

// Function 2: the status byte of port. Bytes held by PrintByte go out first.
std::uint8_t ReadPrinterStatus(int port);

// Function 1: resets a parallel printer device (LPRESET; nothing for other targets), forgets a
// failed write, and gives the status afterwards. A spooler pipe is not started by it.
std::uint8_t InitialisePrinter(int port);

// Function 0: prints one byte and gives the status. The byte opens the target when needed;
// for a file or pipe it is held and goes out in a block (at the next status read, initialise,
// PrintBytes or handle-4 write, FlushPrinter, a full block, or when the program ends), so that
// byte-by-byte printing makes no system call per byte. A printer device gets it at once.
// Bit 0 (time-out) set in the result means the byte was not printed.
std::uint8_t PrintByte(int port, std::uint8_t byte);

// The BIOS byte writer over a block, as if each byte went through functions 2 and 0: before a
// byte the status is read, and an I/O error or out of paper (0x28) ends the write; while the
// printer reports busy the writer sleeps and reads the status again, without limit; a byte
// that the printer does not take within PrintTimeOut (while it does not report busy) ends the
// write with the time-out bit. Files and pipes take the block in one write. printed counts the
// bytes that went out, ok tells whether all did, status is the last status byte (0 when count
// is 0, which succeeds at once without reading it).
struct PrintOutcome {
    std::size_t printed = 0;
    bool ok = true;
    std::uint8_t status = 0;
};
inline constexpr int PrintTimeOutSeconds = 20;
PrintOutcome PrintBytes(int port, const void* data, std::size_t count);

// Sends the bytes PrintByte holds for port; false when that write failed (the port then
// answers 0x09 until it is initialised).
bool FlushPrinter(int port);

// DOS function 0x40 on handle 4, the standard printer: the PRN target, opened on first use.
// The number of bytes written, or the failure (no partial writes: all bytes or none count).
Result<std::size_t> WriteStandardPrinter(const void* data, std::size_t count);

} // namespace platform
