// The printer writers that Korvan's output channel and Dobbrin share: the BIOS printer
// service on LPT1-LPT3, the printer status test and its wording, the DOS standard printer
// handle, and the device test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace printerdata {

// BIOS printer service, function 1: initialises the printer port.
void InitPrinter(std::uint8_t port);
// Function 2: the port's status byte (bit 0 time-out, 3 I/O error, 4 selected, 5 out of
// paper, 7 not busy).
std::uint8_t ReadPrinterStatus(std::uint8_t port);

// The status byte says ready: time-out, I/O error and out of paper clear, selected and not busy.
constexpr bool StatusIsReady(std::uint8_t status) {
    return (status & 0xB9) == 0x90;
}
// status holds the port number on entry and the port's status byte on return; true when that
// byte says ready.
bool PrinterReady(std::uint8_t& status);

// The conditions a status byte reports, in the order time-out, I/O error, not selected, out of
// paper, busy, joined by ", "; "ready" when there is none.
std::string StatusText(std::uint8_t status);

// Sends count bytes to the BIOS port, as byte-by-byte printing does: an I/O error or out of
// paper ends the write, a busy printer is waited for without limit, a time-out ends it. count
// comes back as the number of bytes printed and ok tells whether all were; 0 bytes succeed.
void BiosPrinterWrite(std::uint8_t port, const std::uint8_t* bytes, std::size_t& count, bool& ok);
// The same for a string; true when every byte was printed.
bool BiosPrinterWrite(std::uint8_t port, std::string_view bytes);
// s and CR LF through BiosPrinterWrite: one write, or two (s, then CR LF) when s is longer than
// 252 characters. True when every byte was printed.
[[nodiscard]] bool BiosPrinterLine(std::uint8_t port, std::string_view s);

// DOS write to handle 4, the standard printer (PRN). True when it succeeded; count becomes the
// bytes written, or the DOS error code when it failed.
bool DosPrinterWrite(const std::uint8_t* bytes, std::size_t& count);

// True when the named device (LPT1-3, PRN, COM1-3) can be opened for writing and takes one CR.
// Device targets stay open for later writes (a spooler then gets one job). Any other name (cut
// to 80 characters) is a file: true when it can be opened for writing, or created; nothing is
// written to it and nothing in it is lost.
bool DeviceReady(std::string_view name);

} // namespace printerdata
