#include "platform/printer_port.h"

#include <cerrno>
#include <charconv>
#include <ctime>
#include <string>

#include "platform/cups_target.h"
#include "platform/device.h"
#include "platform/environment.h"
#include "platform/terminal.h"

namespace platform {

namespace {

// How long a busy printer is left alone before its status is read again.
constexpr long BusyPollMilliseconds = 20;

struct PortState {
    bool writeFailed = false; // a file or pipe whose write failed answers 0x09 until initialised
};
PortState ports[PrinterPortCount];

bool ValidPort(int port) {
    return port >= 0 && port < PrinterPortCount;
}

DeviceId PortDevice(int port) {
    return static_cast<DeviceId>(static_cast<int>(DeviceId::LPT1) + port);
}

std::optional<std::uint8_t> ForcedStatus(int port) {
    return ParseStatusSetting(GetEnv("PLATEN_LPT" + std::to_string(port + 1) + "_STATUS"));
}

bool IsPrinterDevice(DeviceKind kind) {
    return kind == DeviceKind::ParallelPrinter || kind == DeviceKind::UsbPrinter;
}

void SleepMilliseconds(long milliseconds) {
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1'000'000};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

double MonotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The real status of an open printer device; 0x09 when its driver does not answer.
std::uint8_t DeviceStatus(DeviceId id) {
    Result<std::uint8_t> lines = ReadDeviceStatusLines(id);
    if (!lines) return PrinterStatusUnavailable;
    return BiosStatusFromLines(*lines, OpenDeviceKind(id) == DeviceKind::UsbPrinter);
}

// What a file, pipe or other non-printer target answers.
std::uint8_t PlainTargetStatus(int port) {
    return ports[port].writeFailed ? PrinterStatusUnavailable : PrinterStatusReady;
}

bool FlushHeld(int port) {
    if (!FlushDevice(PortDevice(port))) {
        ports[port].writeFailed = true;
        return false;
    }
    return true;
}

// The status without the forced byte: opens the target (except a spooler, which starts only
// with the first byte, so that a status test leaves no empty print job).
std::uint8_t TargetStatus(int port) {
    DeviceId id = PortDevice(port);
    if (!FlushHeld(port)) return PrinterStatusUnavailable;
    // A CUPS queue answers with its state; opening it finds the queue but makes no job yet.
    if (DeviceTargetIsCups(id)) {
        if (ports[port].writeFailed || !OpenDevice(id)) return PrinterStatusUnavailable;
        return CupsBiosStatus(QueryCupsQueue(DeviceTarget(id)));
    }
    if (OpenDeviceKind(id) == DeviceKind::NotOpen) {
        if (DeviceTargetIsPipe(id)) return PlainTargetStatus(port);
        if (!OpenDevice(id)) return PrinterStatusUnavailable;
    }
    if (IsPrinterDevice(OpenDeviceKind(id))) return DeviceStatus(id);
    // A spooler that has ended takes nothing more, whether or not it failed.
    if (CheckSpooler(id) == SpoolerState::Ended || CheckSpooler(id) == SpoolerState::Failed)
        ports[port].writeFailed = true;
    return PlainTargetStatus(port);
}

// Writes to an open printer device, taking what it takes: waits while it reports busy (when
// waitWhileBusy, without limit; the status is checked for 0x28 first when checkStatus) and
// gives up with the time-out bit when it takes nothing for PrintTimeOutSeconds.
PrintOutcome WriteToPrinterDevice(DeviceId id, const std::uint8_t* data, std::size_t count,
                                  bool checkStatus, std::optional<std::uint8_t> forced) {
    PrintOutcome outcome;
    double stalledSince = MonotonicSeconds();
    bool hooksRun = false;
    while (outcome.printed < count) {
        outcome.status = forced ? *forced : DeviceStatus(id);
        if (checkStatus && (outcome.status & (PrinterIoError | PrinterOutOfPaper)) != 0) {
            outcome.ok = false;
            return outcome;
        }
        if (checkStatus && (outcome.status & PrinterNotBusy) == 0) {
            if (!hooksRun) RunBeforeWaitHooks(); // the screen shows while the printer is busy
            hooksRun = true;
            SleepMilliseconds(BusyPollMilliseconds);
            stalledSince = MonotonicSeconds();
            continue;
        }
        DeviceWrite written =
            WriteDeviceNoWait(id, data + outcome.printed, count - outcome.printed);
        outcome.printed += written.taken;
        if (written.err != 0) {
            outcome.ok = false;
            outcome.status |= PrinterStatusUnavailable;
            return outcome;
        }
        if (written.taken > 0) {
            stalledSince = MonotonicSeconds();
            continue;
        }
        if (MonotonicSeconds() - stalledSince >= PrintTimeOutSeconds) {
            outcome.ok = false;
            outcome.status |= PrinterTimeOut;
            return outcome;
        }
        SleepMilliseconds(BusyPollMilliseconds);
    }
    return outcome;
}

} // namespace

std::uint8_t BiosStatusFromLines(std::uint8_t lines, bool usbPrinter) {
    if (usbPrinter) {
        constexpr std::uint8_t usbLines = PrinterIoError | PrinterSelected | PrinterOutOfPaper;
        return static_cast<std::uint8_t>(((lines & usbLines) ^ PrinterIoError) | PrinterNotBusy);
    }
    return static_cast<std::uint8_t>((lines & 0xF8) ^ (PrinterIoError | PrinterAcknowledge));
}

std::optional<std::uint8_t> ParseStatusSetting(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const char* end = text.data() + text.size();
    auto [stop, err] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || err != std::errc{} || stop != end || value > 0xFF) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::uint8_t ReadPrinterStatus(int port) {
    if (!ValidPort(port)) return PrinterStatusUnavailable;
    if (std::optional<std::uint8_t> forced = ForcedStatus(port)) {
        (void)FlushHeld(port);
        return *forced;
    }
    return TargetStatus(port);
}

std::uint8_t InitialisePrinter(int port) {
    if (!ValidPort(port)) return PrinterStatusUnavailable;
    DeviceId id = PortDevice(port);
    (void)FlushHeld(port);
    ports[port].writeFailed = false;
    if (!DeviceTargetIsPipe(id)) (void)OpenDevice(id);
    if (OpenDeviceKind(id) == DeviceKind::ParallelPrinter) (void)ResetDevice(id);
    return ReadPrinterStatus(port);
}

std::uint8_t PrintByte(int port, std::uint8_t byte) {
    if (!ValidPort(port)) return PrinterStatusUnavailable;
    std::optional<std::uint8_t> forced = ForcedStatus(port);
    if (forced && (*forced & PrinterTimeOut) != 0) return *forced; // the byte timed out
    std::uint8_t failed =
        forced ? static_cast<std::uint8_t>(*forced | PrinterTimeOut) : PrinterStatusUnavailable;
    DeviceId id = PortDevice(port);
    if (!OpenDevice(id)) return failed;
    if (IsPrinterDevice(OpenDeviceKind(id))) {
        PrintOutcome outcome = WriteToPrinterDevice(id, &byte, 1, false, forced);
        return outcome.ok ? outcome.status
                          : static_cast<std::uint8_t>(outcome.status | PrinterTimeOut);
    }
    if (!QueueDeviceBytes(id, std::string_view(reinterpret_cast<const char*>(&byte), 1))) {
        ports[port].writeFailed = true;
        return failed;
    }
    return forced ? *forced : PlainTargetStatus(port);
}

PrintOutcome PrintBytes(int port, const void* data, std::size_t count) {
    PrintOutcome outcome;
    if (count == 0) return outcome;
    outcome.ok = false;
    if (!ValidPort(port)) {
        outcome.status = PrinterStatusUnavailable;
        return outcome;
    }
    std::optional<std::uint8_t> forced = ForcedStatus(port);
    if (forced && !FlushHeld(port)) {
        outcome.status = static_cast<std::uint8_t>(*forced | PrinterTimeOut);
        return outcome;
    }
    outcome.status = forced ? *forced : TargetStatus(port);
    if ((outcome.status & (PrinterIoError | PrinterOutOfPaper)) != 0) return outcome;
    while ((outcome.status & PrinterNotBusy) == 0 && forced) {
        // A forced busy printer stays busy: the writer waits as it would for a real one.
        RunBeforeWaitHooks();
        SleepMilliseconds(BusyPollMilliseconds);
    }
    if ((outcome.status & PrinterTimeOut) != 0) return outcome; // the first byte timed out
    DeviceId id = PortDevice(port);
    if (!OpenDevice(id)) {
        outcome.status =
            forced ? static_cast<std::uint8_t>(*forced | PrinterTimeOut) : PrinterStatusUnavailable;
        return outcome;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (IsPrinterDevice(OpenDeviceKind(id)))
        return WriteToPrinterDevice(id, bytes, count, true, forced);
    DeviceWrite written = WriteDeviceNoWait(id, bytes, count);
    outcome.printed = written.taken;
    outcome.ok = written.err == 0;
    // A pipe or FIFO that took nothing for PrintTimeOutSeconds timed out as a printer does;
    // a wait the user ended with a stop key is no fault of the target. Neither is kept.
    if (written.err == ETIMEDOUT) {
        outcome.status |= PrinterTimeOut;
    } else if (written.err == ECANCELED) {
    } else if (!outcome.ok) {
        ports[port].writeFailed = true;
        outcome.status =
            forced ? static_cast<std::uint8_t>(*forced | PrinterTimeOut) : PrinterStatusUnavailable;
    }
    return outcome;
}

bool FlushPrinter(int port) {
    return ValidPort(port) && FlushHeld(port);
}

Result<std::size_t> WriteStandardPrinter(const void* data, std::size_t count) {
    // Bytes held for the BIOS ports go first: PRN is usually LPT1's own target.
    for (int port = 0; port < PrinterPortCount; ++port)
        (void)FlushHeld(port);
    Status written =
        WriteDevice(DeviceId::PRN, std::string_view(static_cast<const char*>(data), count));
    if (!written) return written.Error();
    return count;
}

} // namespace platform
