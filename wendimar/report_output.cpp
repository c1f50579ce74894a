/*
 * Sends report text to the screen and to whichever copies are switched on, keeping their state in
 * variables shared by the functions here. OpenOutputs has to run before the first ReportLine meant
 * for a copy; until then lines reach only the screen. A failed write goes to IoFailure, which does
 * not return, so later outputs never get that line. CloseReportFile and ClosePrinter clear their
 * state before reporting an error, so a repeated call does nothing.
 */
#include "wendimar/report_output.h"

#include <string>

#include "platform/console.h"
#include "platform/device.h"
#include "platform/dos_file.h"
#include "platform/exit_chain.h"
#include "platform/host_file.h"
#include "wendimar/cp437.h"

namespace wendimar {
namespace {

constexpr std::size_t LineWidth = 80;
constexpr platform::DeviceId Printer = platform::DeviceId::LPT1;

bool printerOn = false;
platform::DosFile reportFile;
std::string reportFileName;
// True at the start because nothing has been written yet. It follows the last byte given to
// ScreenText, not cursor moves.
bool screenAtLineEnd = true;

bool OnTerminal() {
    static const bool terminal = platform::StdoutIsTerminal();
    return terminal;
}

void CheckStdOut(const platform::Status& status) {
    if (!status) IoFailure("standard output", status.Error());
}

// The cut comes before any conversion to UTF-8, so it counts CP437 bytes and cannot split a
// multibyte character. A text of 100 bytes gives 82: the first 80, then CR LF. Shorter text is not
// padded.
std::string LineOf(std::string_view text) {
    std::string line(text.substr(0, LineWidth));
    line += "\r\n";
    return line;
}

} // namespace

void ScreenText(std::string_view text) {
    // Calling back() on an empty view is undefined, and an empty text must leave screenAtLineEnd
    // as it was.
    if (text.empty()) return;
    screenAtLineEnd = text.back() == '\n';
    // The converted text is a temporary that lives until the whole statement ends. Kept in a named
    // view, it would dangle before the write.
    CheckStdOut(platform::WriteStdOut(OnTerminal() ? std::string_view(Cp437ToUtf8(text)) : text));
}

void ScreenLine(std::string_view text) { ScreenText(LineOf(text)); }

// The copies get the same cut line as the screen but always as CP437 bytes, even when the screen
// shows UTF-8.
void ReportLine(std::string_view text) {
    const std::string line = LineOf(text);
    ScreenText(line);
    if (printerOn) {
        const platform::Status status = platform::WriteDevice(Printer, line);
        if (!status) IoFailure(platform::DeviceLabel(Printer), status.Error());
    }
    if (reportFile.IsOpen()) {
        const platform::Status status = platform::WriteBytes(reportFile, line);
        if (!status) IoFailure(reportFileName, status.Error());
    }
}

void ScreenToColumn(int column) {
    if (OnTerminal()) platform::ConsoleCursorToColumn(column);
}

// The added CR LF passes through ScreenText, which sets screenAtLineEnd, so a second call adds no
// blank line.
void FinishScreen() {
    if (OnTerminal() && !screenAtLineEnd) ScreenText("\r\n");
    CheckStdOut(platform::FlushStdOut());
}

OutputFailures OpenOutputs(RunState& run, bool reportFileIsCounted) {
    OutputFailures failures;
    if (run.ToReportFile) {
        if (run.ReportFileName.empty()) {
            // An empty name (from "/F:") names no file at all.
            failures.ReportFileReason = "no file name after /F:";
        } else if (reportFileIsCounted) {
            failures.ReportFileReason = "it is one of the files to count";
        } else {
            platform::Result<platform::DosFile> file = platform::CreateFile(run.ReportFileName, 1);
            if (file) {
                reportFile = std::move(*file);
                reportFileName = run.ReportFileName;
            } else {
                failures.ReportFileReason = platform::FailureText(file.Error());
            }
        }
        // One test covers all three failures above, since each leaves reportFile closed. Clearing
        // the option keeps run in step with the outputs really open.
        if (!reportFile.IsOpen()) {
            run.ToReportFile = false;
            failures.ReportFileFailed = true;
        }
    }
    if (run.ToPrinter) {
        bool ready = platform::OpenDevice(Printer).Ok();
        if (ready) {
            platform::SetDeviceRaw(Printer);
            // A spooler that took the test and then failed shows at the next send; one that
            // failed before the test must end the same way, not as a printer that was never
            // there.
            ready = platform::WriteDevice(Printer, "\r").Ok() ||
                    platform::CheckSpooler(Printer) != platform::SpoolerState::NotRunning;
        }
        if (ready) {
            // Set only after the test, so ReportLine sends nothing to a printer that was refused.
            printerOn = true;
        } else {
            run.ToPrinter = false;
            failures.PrinterFailed = true;
        }
    }
    return failures;
}

bool IsReportFile(const std::string& name) {
    return platform::IsOpenFile(reportFile, name);
}

void CloseReportFile() {
    if (!reportFile.IsOpen()) return;
    const platform::Status status = platform::Close(reportFile);
    reportFile = platform::DosFile{};
    if (!status) IoFailure(reportFileName, status.Error());
}

void ClosePrinter() {
    if (!printerOn) return;
    printerOn = false;
    const platform::Status status = platform::CloseDevice(Printer);
    if (!status) IoFailure(platform::DeviceLabel(Printer), status.Error());
}

void AbandonReportFile() {
    if (!reportFile.IsOpen()) return;
    (void)platform::Close(reportFile);
    reportFile = platform::DosFile{};
}

void TellReportFileFailure(const RunState& run, const OutputFailures& failures) {
    (void)platform::FlushStdOut();
    const std::string name = run.ReportFileName.empty() ? "report file" : run.ReportFileName;
    (void)platform::WriteStdErr("wendimar: " + name + ": " + failures.ReportFileReason + "\n");
}

// The flush and the write ignore their own results on purpose: checking them through CheckStdOut
// would lead back here when handle 1 is what failed.
void IoFailure(std::string_view what, const platform::Failure& failure) {
    // Whatever the screen holds goes out first, so the message comes after it.
    (void)platform::FlushStdOut();
    std::string message = "wendimar: ";
    message += what;
    message += ": ";
    message += platform::FailureText(failure);
    message += "\n";
    (void)platform::WriteStdErr(message);
    platform::ExitProgram(1);
}

} // namespace wendimar
