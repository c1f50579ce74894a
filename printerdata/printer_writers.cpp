/*
 * Sends bytes to a printer through the platform layer's BIOS and DOS calls and puts the printer's
 * status into words. The line and string forms of the BIOS write all end in the one that takes a
 * byte pointer, which reports both the count and the success. Nothing is remembered here between
 * calls.
 */
#include "printerdata/printer_writers.h"

#include <optional>

#include "platform/device.h"
#include "platform/dos_file.h"
#include "platform/printer_port.h"

namespace printerdata {

namespace {

constexpr std::string_view CrLf = "\r\n";
// Lines up to this length go out with their CR LF in one write.
constexpr std::size_t OneWriteMax = 252;
constexpr std::size_t NameMax = 80;

} // namespace

void InitPrinter(std::uint8_t port) {
    (void)platform::InitialisePrinter(port);
}

std::uint8_t ReadPrinterStatus(std::uint8_t port) {
    return platform::ReadPrinterStatus(port);
}

// The port number is overwritten by the status, so a caller that polls must set it again before
// each call.
bool PrinterReady(std::uint8_t& status) {
    status = ReadPrinterStatus(status);
    return StatusIsReady(status);
}

// Selected and not-busy are reported when their bits are clear, the others when set. Each phrase
// ends in two spare characters, which the resize removes: a status of 0 gives "not selected,
// busy".
std::string StatusText(std::uint8_t status) {
    std::string text;
    if (status & platform::PrinterTimeOut) text += "time ran out, ";
    if (status & platform::PrinterIoError) text += "I/O err, ";
    if (!(status & platform::PrinterSelected)) text += "not selected, ";
    if (status & platform::PrinterOutOfPaper) text += "out of paper, ";
    if (!(status & platform::PrinterNotBusy)) text += "busy  ";
    if (text.empty()) text = "ready  ";
    text.resize(text.size() - 2);
    return text;
}

void BiosPrinterWrite(std::uint8_t port, const std::uint8_t* bytes, std::size_t& count, bool& ok) {
    platform::PrintOutcome outcome = platform::PrintBytes(port, bytes, count);
    count = outcome.printed;
    ok = outcome.ok;
}

bool BiosPrinterWrite(std::uint8_t port, std::string_view bytes) {
    std::size_t count = bytes.size();
    bool ok = true;
    BiosPrinterWrite(port, reinterpret_cast<const std::uint8_t*>(bytes.data()), count, ok);
    return ok;
}

bool BiosPrinterLine(std::uint8_t port, std::string_view s) {
    if (s.size() > OneWriteMax) {
        // Both writes are made before the results are combined, so the CR LF goes out even when
        // the text failed.
        const bool text = BiosPrinterWrite(port, s);
        const bool lineEnd = BiosPrinterWrite(port, CrLf);
        return text && lineEnd;
    }
    std::string line(s);
    line += CrLf;
    return BiosPrinterWrite(port, line);
}

bool DosPrinterWrite(const std::uint8_t* bytes, std::size_t& count) {
    platform::Result<std::size_t> written = platform::WriteStandardPrinter(bytes, count);
    if (!written) {
        count = static_cast<std::size_t>(written.Error().code);
        return false;
    }
    count = written.Value();
    return true;
}

bool DeviceReady(std::string_view name) {
    name = name.substr(0, NameMax);
    if (std::optional<platform::DeviceId> device = platform::DeviceFromName(name))
        return platform::WriteDevice(*device, "\r").Ok();
    // A file is only opened: a CR written into it, or the truncation of a DOS rewrite, would
    // change what the user keeps there.
    platform::Result<platform::DosFile> file =
        platform::OpenFile(name, platform::OpenMode::WriteOnly, 1);
    // Only a missing file is created; after any other error the name may belong to an existing
    // file, which creating would empty.
    if (!file && file.Error().code == platform::DosError::FileNotFound)
        file = platform::CreateFile(name, 1);
    if (!file) return false;
    (void)platform::Close(file.Value());
    return true;
}

} // namespace printerdata
