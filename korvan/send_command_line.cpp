/*
 * Sends the instructions named on the command line to the printer and ends the program. Each entry
 * is turned into a plan by PlanEntry, its sends go out through Send, and ReportOf words the line
 * for the console. SendCommandLine leaves only through NormalExit or FatalError. Waiting keys are
 * looked at before each entry and after a failed write or close, which tells a stop by the user
 * from printer trouble.
 */
#include "korvan/send_command_line.h"

#include <cstdint>
#include <optional>

#include "korvan/command_codes.h"
#include "korvan/korvan_state.h"
#include "korvan/output_channel.h"
#include "korvan/prompts.h"
#include "platform/device.h"
#include "printerdata/exit_routines.h"
#include "printerdata/printer_data.h"
#include "printerdata/printer_writers.h"
#include "printerdata/program_state.h"
#include "toolkit/std_handles.h"
#include "toolkit/strings.h"

namespace korvan {

namespace {

constexpr std::size_t LineMax = 80;
constexpr std::uint8_t Esc = 27, CtrlC = 3;

// Reads every key that waits; true when the last one was Esc or Ctrl-C.
bool StopKeyTyped() {
    // Only the last key counts: Esc followed by A gives false, and both keys are gone.
    std::optional<toolkit::KeyRead> last;
    while (KeyWaiting())
        last = ReadOneKey();
    return last && !last->extended && (last->character == Esc || last->character == CtrlC);
}

void Send(const InstructionSend& send) {
    // An initialisation goes to the first BIOS port and ends the send; Codes is not looked at.
    if (send.InitPrinter) {
        printerdata::InitPrinter(0);
        return;
    }
    if (send.Codes.empty()) return;
    std::size_t count = send.Codes.size();
    if (!printerdata::DosPrinterWrite(reinterpret_cast<const std::uint8_t*>(send.Codes.data()),
                                      count)) {
        // A stop key typed while the printer kept the write waiting ended that wait.
        if (StopKeyTyped()) printerdata::NormalExit("Simon said QUIT.");
        printerdata::FatalError("Printer went to sleep.");
    }
}

} // namespace

std::string BannerLine() {
    // Leading spaces count towards the 80, as the cut comes first: a banner of 90 characters, 10
    // of them leading spaces, leaves 70 and no CR LF.
    std::string line(toolkit::CutTo(printerdata::program.Banner + "\r\n", LineMax));
    line.erase(0, line.find_first_not_of(' '));
    return line;
}

void SendCommandLine() {
    const bool quiet = printerdata::program.Quiet;
    if (!quiet) toolkit::WriteStdOut(BannerLine());

    std::uint8_t status = channel.PortNo;
    if (!printerdata::PrinterReady(status))
        printerdata::FatalError(printerdata::StatusText(status));

    bool anySent = false;
    for (CommandEntry& entry : korvanState.CommandList) {
        // Looked at between entries only, so a key does not cut short an entry whose writes
        // succeed.
        if (StopKeyTyped()) printerdata::NormalExit("Simon said QUIT.");
        const EntryPlan plan = PlanEntry(entry, printerdata::printerData);
        for (const InstructionSend& send : plan.Sends)
            Send(send);
        anySent = anySent || plan.Sent;
        // Quiet skips just the report; the codes have gone out and anySent is up to date by now.
        if (quiet) continue;
        const ReportLine report = ReportOf(plan, entry);
        if (report.ToStdErr)
            toolkit::WriteStdErr(report.Text);
        else
            toolkit::WriteStdOut(report.Text);
    }
    if (anySent) {
        // A spooler reports its failure only when it ends: that must not read as success.
        if (!platform::CloseDevice(platform::DeviceId::PRN)) {
            // As in Send, a waiting stop key turns the failure into the user's own exit.
            if (StopKeyTyped()) printerdata::NormalExit("Simon said QUIT.");
            printerdata::FatalError("Printer went to sleep.");
        }
        printerdata::NormalExit("");
    }
    // Reached when no entry's plan counts as sent, an empty CommandList included.
    printerdata::FatalError("GIGO.");
}

} // namespace korvan
