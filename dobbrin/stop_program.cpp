#include "dobbrin/stop_program.h"

#include <string>

#include "dobbrin/output.h"
#include "dobbrin/run_state.h"
#include "platform/exit_chain.h"
#include "platform/memory.h"
#include "printerdata/listing.h"
#include "printerdata/program_state.h"
#include "toolkit/sounds.h"
#include "toolkit/std_handles.h"
#include "toolkit/strings.h"

namespace dobbrin {

namespace {

constexpr std::size_t MessageMax = 80;

// Readfile and the output closed (errors ignored), the blocks given back. An output file that
// Dobbrin created and never started to fill goes again, so a stop leaves no empty file behind.
void CloseAndFree() {
    DropUnusedOutput();
    if (run.In.IsOpen()) (void)platform::Close(run.In);
    (void)WritePendingOutput(); // what was copied before the stop stays in the file
    if (run.Out.IsOpen()) (void)platform::Close(run.Out);
    if (run.InBlock != nullptr) platform::Release(run.InBlock, run.InBlockSize);
    if (run.OutBlock != nullptr) platform::Release(run.OutBlock, run.OutBlockSize);
    run.InBlock = run.OutBlock = nullptr;
}

} // namespace

void StopProgram(bool isError, std::string_view msg) {
    std::string text(toolkit::CutTo(msg, MessageMax));
    if (!isError) {
        // Success is only told once the output has really gone out.
        const std::string failed = FinishOutput();
        if (!failed.empty()) {
            isError = true;
            text = failed.substr(0, MessageMax);
        }
    }
    if (isError) {
        toolkit::AlarmOn();
        text = "Error: " + text;
    }
    toolkit::WriteStdOut(text + "\r\n");
    if (isError) toolkit::AlarmOff();
    CloseAndFree();
    platform::ExitProgram(toolkit::ExitCodeAfterStdOut("dobbrin", isError ? 1 : 0));
}

void LoaderError(std::string_view msg) {
    toolkit::AlarmOn();
    toolkit::WriteStdErr("Error: " + std::string(toolkit::CutTo(msg, MessageMax)) + "\r\n");
    if (printerdata::program.ListingFiled)
        toolkit::WriteStdErr("What data we got is filed in " +
                             std::string(printerdata::ListingFileName) + "\r\n");
    toolkit::AlarmOff();
    CloseAndFree();
    platform::ExitProgram(1);
}

} // namespace dobbrin
