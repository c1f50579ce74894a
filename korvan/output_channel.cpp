/*
 * Routes bytes by one global record of where the output goes: SendCodes hands them to the BIOS
 * writer for a printer port, while a DOS device or disk file is reached through the Output member.
 * An opening call fills that member and CloseOutputFile empties it; both openers close the old
 * output before they set a new one. The openers leave OutMode, OutName and OutDrive alone, so
 * these must be set separately to match.
 */
#include "korvan/output_channel.h"

#include <utility>

#include "korvan/prompts.h"
#include "printerdata/exit_routines.h"
#include "printerdata/printer_writers.h"
#include "printerdata/program_state.h"
#include "toolkit/files.h"
#include "toolkit/screen.h"

namespace korvan {

OutputChannel channel;

namespace {

constexpr std::string_view CrLf = "\r\n";
constexpr std::size_t OneWriteMax = 252; // as AppendLineToFile: longer lines take two writes

platform::Failure NotOpen() {
    return {platform::DosError::FileNotOpen, 0};
}

bool IsFileOutput() {
    return channel.OutMode == OutFile;
}
char OutDriveOf() {
    return channel.OutDrive;
}
bool CloseForExit() {
    return CloseOutputFile().Ok();
}

} // namespace

void ResetOutputChannel() {
    (void)CloseOutputFile();
    // CloseOutputFile finds the handle in the record replaced here, so it has to run first. Its
    // FileNotOpen is the normal answer when nothing was open and is dropped.
    channel = OutputChannel{};
}

void InstallOutputChannel() {
    // The hooks read channel at the moment they are called, so a later change of OutMode or
    // OutDrive needs no second installation.
    printerdata::SetOutputFileHooks({IsFileOutput, OutDriveOf, FunctionKeyBar, CloseForExit});
}

platform::Status OpenOutputDevice(std::string_view name) {
    std::optional<platform::DeviceId> device = platform::DeviceFromName(name);
    if (!device) return OpenOutputAtEnd(name);
    (void)CloseOutputFile();
    if (platform::Status opened = platform::OpenDevice(*device); !opened) return opened;
    // Recorded only after the open succeeded: after a failure Output stays empty and appends
    // answer FileNotOpen.
    channel.Output.device = *device;
    return {};
}

platform::Status OpenOutputAtEnd(std::string_view name) {
    (void)CloseOutputFile();
    platform::Result<platform::DosFile> file =
        platform::OpenFile(name, platform::OpenMode::WriteOnly, 1);
    if (file) {
        // A new handle stands at the start of the file, where a write would overwrite what is
        // there. When the move fails, the file is closed and never reaches channel.
        if (platform::Status moved = platform::SeekToEnd(file.Value()); !moved) {
            (void)platform::Close(file.Value());
            return moved;
        }
    } else if (file.Error().code == platform::DosError::FileNotFound) {
        file = platform::CreateFile(name, 1);
    }
    // Catches a failed creation as well as a failed open, since CreateFile's result has replaced
    // the first one.
    if (!file) return file.Error();
    channel.Output.file = std::move(file.Value());
    return {};
}

platform::Status CloseOutputFile() {
    if (channel.Output.device) {
        channel.Output.device.reset();
        return {};
    }
    if (!channel.Output.file.IsOpen()) return NotOpen();
    platform::Status closed = platform::Close(channel.Output.file);
    // The handle is forgotten even when the close failed, so a second call answers FileNotOpen
    // instead of closing it again.
    channel.Output.file = platform::DosFile{};
    return closed;
}

platform::Status AppendToOutput(std::string_view s) {
    if (channel.Output.device) return platform::WriteDevice(*channel.Output.device, s);
    if (!channel.Output.file.IsOpen()) return NotOpen();
    return toolkit::AppendToFile(channel.Output.file, s);
}

platform::Status AppendLineToOutput(std::string_view s) {
    if (channel.Output.device) {
        // A line of 252 characters goes out with its CR LF as one write of 254 bytes; one of 253
        // takes two, and if the first fails the line end is not sent.
        if (s.size() > OneWriteMax) {
            if (platform::Status written = AppendToOutput(s); !written) return written;
            return AppendToOutput(CrLf);
        }
        return AppendToOutput(std::string(s) + std::string(CrLf));
    }
    if (!channel.Output.file.IsOpen()) return NotOpen();
    return toolkit::AppendLineToFile(channel.Output.file, s);
}

bool SendCodes(std::string_view s) {
    // An empty s succeeds at once on a BIOS port, but in the other modes it still fails when no
    // output is open.
    if (channel.OutMode == BiosPrinter)
        return s.empty() || printerdata::BiosPrinterWrite(channel.PortNo, s);
    return AppendToOutput(s).Ok();
}

toolkit::ScreenBuffer& ProgramScreenOr(toolkit::ScreenBuffer& standIn) {
    toolkit::ScreenBuffer* buffer = printerdata::program.Screen;
    if (buffer != nullptr && *buffer) return *buffer;
    (void)toolkit::AllocScreenBuffer(standIn);
    return standIn;
}

bool ClosePrinterTargets() {
    using platform::DeviceId;
    bool closed = true;
    // The close stands to the left of &&, so the remaining targets are still closed after one has
    // failed.
    for (DeviceId id : {DeviceId::LPT1, DeviceId::LPT2, DeviceId::LPT3, DeviceId::PRN,
                        DeviceId::COM1, DeviceId::COM2, DeviceId::COM3})
        closed = platform::CloseDevice(id).Ok() && closed;
    return closed;
}

void ReportPrinterTrouble(std::uint8_t status) {
    toolkit::ScreenBuffer standIn;
    toolkit::ScreenBuffer* buffer = &ProgramScreenOr(standIn);
    toolkit::SaveScreen(*buffer);
    toolkit::ClearCentred(2, toolkit::FrameAttr());
    std::string message;
    if (channel.OutMode != BiosPrinter) {
        message = channel.OutName + " seems to be out to lunch.";
    } else {
        message = "Printer says " +
                  printerdata::StatusText(
                      status != 0 ? status : printerdata::ReadPrinterStatus(channel.PortNo));
    }
    // A wait of 0 returns only after a key was read, which keeps the message up until then; the
    // saved screen is put back after it.
    PressAnyKey(message, 2, 0);
    toolkit::ShowScreenBuffer(*buffer);
    toolkit::FreeScreenBuffer(standIn);
}

} // namespace korvan
