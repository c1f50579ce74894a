#include "dobbrin/output.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "dobbrin/arguments.h"
#include "dobbrin/run_state.h"
#include "dobbrin/stop_program.h"
#include "platform/device.h"
#include "platform/exit_chain.h"
#include "platform/host_file.h"
#include "platform/printer_port.h"
#include "printerdata/printer_writers.h"

namespace dobbrin {

namespace {

// The bytes for an output file gather here and go to the host in large whole blocks, lined up
// with the file's pages: writes of the DOS block's size cost the kernel several times as much.
// A failed host write stops the program with the message of a failed block write.
constexpr std::size_t HostBlockSize = 256 * 1024;
alignas(4096) char hostBlock[HostBlockSize];
std::size_t hostBlockUsed = 0;

// An existing file is not emptied when the copying starts: a file cut to nothing makes the host
// write it back at the close, which costs more than the copy. Its first write goes over the old
// bytes instead, and the file is cut right after it to what has been written; from then on it
// only grows. Until that cut is made every way out makes it, so no old byte is left behind the
// new ones. Read by an exit handler, hence atomic.
std::atomic<bool> cutPending{false};

bool ToHostFile() {
    return run.Mode == OutMode::File && !run.OutDevice && run.Out.IsOpen();
}

// The cut once the file holds the bytes written so far (none on a stop before the first write).
bool CutIfPending() {
    if (!cutPending.load()) return true;
    const platform::Status cut = platform::CutAtPosition(run.Out);
    cutPending.store(false);
    return static_cast<bool>(cut);
}

// A signal or an exit past StopProgram: the bytes written so far stay, and nothing after them.
void CutAtExit() {
    if (cutPending.load()) (void)platform::CutAtPosition(run.Out);
}

void ArmCut() {
    static const bool handlerAdded = (platform::AddExitHandler(CutAtExit), true);
    (void)handlerAdded;
    cutPending.store(true);
}

// A write to the output file, cut after it when it is the first (also when it fails, so that
// only what went out stays).
bool WriteToHostFile(const char* bytes, std::size_t n) {
    const bool written = static_cast<bool>(platform::WriteBytes(run.Out, bytes, n));
    const bool cut = CutIfPending();
    return written && cut;
}

// Writes what the host block holds and empties it (also when the write fails).
bool WriteHostBlock() {
    const std::size_t used = hostBlockUsed;
    hostBlockUsed = 0;
    return used == 0 ? CutIfPending() : WriteToHostFile(hostBlock, used);
}

platform::DeviceId PortDevice(std::uint8_t port) {
    return static_cast<platform::DeviceId>(static_cast<int>(platform::DeviceId::LPT1) + port);
}

void CloseEarlierFile() {
    if (run.Out.IsOpen()) (void)platform::Close(run.Out);
    run.OutDevice.reset();
    run.OutCreated = false;
}

// The output would replace the file being read, before a byte of it was copied. The files are
// compared, not the names, so a link or a linked folder cannot empty the readfile either.
bool IsTheReadFile(const std::string& word) {
    return platform::IsOpenFile(run.In, word);
}

[[noreturn]] void WritingInterrupted() {
    StopProgram(true, "Writing to " + run.OutFile + " interrupted.");
}
[[noreturn]] void PrintingInterrupted() {
    StopProgram(true, "Printing to " + run.OutFile + " interrupted.");
}

// Gathers n bytes for the output file, writing the host block whenever it fills.
void GatherForFile(const char* bytes, std::size_t n) {
    while (n > 0) {
        if (hostBlockUsed == 0 && n >= HostBlockSize) {
            // Whole blocks of a long piece go out from where they are, still lined up.
            const std::size_t whole = n / HostBlockSize * HostBlockSize;
            if (!WriteToHostFile(bytes, whole)) WritingInterrupted();
            bytes += whole;
            n -= whole;
            continue;
        }
        const std::size_t take = std::min(n, HostBlockSize - hostBlockUsed);
        std::memcpy(hostBlock + hostBlockUsed, bytes, take);
        hostBlockUsed += take;
        bytes += take;
        n -= take;
        if (hostBlockUsed == HostBlockSize && !WriteHostBlock()) WritingInterrupted();
    }
}

} // namespace

void SelectOutput(const std::string& word) {
    const OutChoice choice = ClassifyOutWord(word);
    if (choice.Kind == OutKind::NoSuchPort) StopProgram(true, "No such thing as " + word);
    CloseEarlierFile();
    run.OutFile = word;
    switch (choice.Kind) {
    case OutKind::BiosPort:
        run.Mode = OutMode::BiosPort;
        run.PortNo = choice.PortNo;
        return;
    case OutKind::DosPrinter:
        run.Mode = OutMode::DosPrinter;
        return;
    case OutKind::File:
    case OutKind::NoSuchPort:
        break;
    }
    run.Mode = OutMode::File;
    // A DOS device name opens the device, as creating it does on DOS; its target opens when
    // the first bytes go out, so a spooler gets no empty job.
    if (const auto device = platform::DeviceFromName(word)) {
        run.OutDevice = device;
        return;
    }
    if (IsTheReadFile(word))
        StopProgram(true, "Can't open " + word + ": it is the file being read");
    // Opened, not emptied: what the file holds stays until the copying starts (StartOutput).
    platform::Result<platform::DosFile> opened =
        platform::OpenFile(word, platform::OpenMode::WriteOnly, 1);
    if (!opened && opened.Error().code == platform::DosError::FileNotFound) {
        opened = platform::CreateFile(word, 1);
        run.OutCreated = static_cast<bool>(opened);
    }
    if (!opened) StopProgram(true, "Can't open " + word);
    run.Out = opened.Value();
}

void StartOutput() {
    if (!ToHostFile()) return;
    hostBlockUsed = 0;
    // A file this run created is empty already; emptying it again would only make the host
    // write it back at the close.
    if (run.OutCreated) {
        run.OutCreated = false;
        return;
    }
    // The handle opened by SelectOutput has not moved from the start: the first write goes over
    // the old bytes and cuts the rest (same file, links, owner and mode).
    if (platform::IsRegularFile(run.Out)) {
        ArmCut();
        return;
    }
    // A FIFO or a device is opened afresh, as for a new file.
    (void)platform::Close(run.Out);
    platform::Result<platform::DosFile> created = platform::CreateFile(run.OutFile, 1);
    if (!created) StopProgram(true, "Can't open " + run.OutFile);
    run.Out = created.Value();
    run.OutCreated = false;
}

void DropUnusedOutput() {
    if (!run.OutCreated || !run.Out.IsOpen()) return;
    (void)platform::Close(run.Out);
    run.OutCreated = false;
    (void)platform::DeleteFile(run.OutFile);
}

void WriteOutput(const char* bytes, std::size_t n) {
    if (n == 0) return;
    switch (run.Mode) {
    case OutMode::File:
        if (run.OutDevice) {
            if (!platform::WriteDevice(*run.OutDevice, {bytes, n})) WritingInterrupted();
            return;
        }
        if (!run.Out.IsOpen()) WritingInterrupted();
        GatherForFile(bytes, n);
        return;
    case OutMode::DosPrinter: {
        std::size_t count = n;
        if (!printerdata::DosPrinterWrite(reinterpret_cast<const std::uint8_t*>(bytes), count) ||
            count != n)
            PrintingInterrupted();
        return;
    }
    case OutMode::BiosPort: {
        std::size_t count = n;
        bool ok = true;
        printerdata::BiosPrinterWrite(run.PortNo, reinterpret_cast<const std::uint8_t*>(bytes),
                                      count, ok);
        if (!ok) PrintingInterrupted();
        return;
    }
    }
}

void PutInOutputFile(void*, const char* bytes, std::size_t n) {
    if (n < HostBlockSize - hostBlockUsed) { // the usual piece: it fits, and the block is not full
        std::memcpy(hostBlock + hostBlockUsed, bytes, n);
        hostBlockUsed += n;
        return;
    }
    GatherForFile(bytes, n);
}

bool OutputGathersItself() {
    return ToHostFile();
}

bool WritePendingOutput() {
    return !ToHostFile() || WriteHostBlock();
}

std::string FinishOutput() {
    const std::string writing = "Writing to " + run.OutFile + " interrupted.";
    const std::string printing = "Printing to " + run.OutFile + " interrupted.";
    switch (run.Mode) {
    case OutMode::File:
        if (run.OutDevice) {
            const platform::DeviceId device = *run.OutDevice;
            run.OutDevice.reset();
            return platform::CloseDevice(device) ? "" : writing;
        }
        if (!run.Out.IsOpen()) return "";
        if (!WriteHostBlock()) {
            (void)platform::Close(run.Out);
            return writing;
        }
        return platform::Close(run.Out) ? "" : writing;
    case OutMode::DosPrinter:
        return platform::CloseDevice(platform::DeviceId::PRN) ? "" : printing;
    case OutMode::BiosPort: {
        if (run.PortNo >= platform::PrinterPortCount) return "";
        const bool flushed = platform::FlushPrinter(run.PortNo);
        const bool closed = static_cast<bool>(platform::CloseDevice(PortDevice(run.PortNo)));
        return flushed && closed ? "" : printing;
    }
    }
    return "";
}

} // namespace dobbrin
