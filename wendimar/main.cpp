// Wendimar: counts lines and form feeds in text files and reports the pages each will take.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/exit_chain.h"
#include "platform/memory.h"
#include "wendimar/file_loop.h"
#include "wendimar/gathering.h"
#include "wendimar/report_output.h"

namespace {

void Run(int argc, char** argv) {
    platform::AddExitHandler(wendimar::AbandonReportFile);

    wendimar::RunState run;
    run.BlockSize = std::clamp<std::size_t>(platform::LargestFreeBlock(), 1, 32767);

    const std::vector<std::string> params(argv + 1, argv + argc);
    const std::vector<std::string> specs = wendimar::GatherEntries(params, run);
    wendimar::OutputFailures failures;
    if (run.ToReportFile || run.ToPrinter) {
        const bool reportFileIsCounted = run.ToReportFile && wendimar::NamesFile(specs, run.ReportFileName);
        failures = wendimar::OpenOutputs(run, reportFileIsCounted);
    }
    wendimar::WriteReport(specs, run, failures);
    wendimar::FinishScreen();
    // The report stands, but the copy asked for was not made.
    platform::ExitProgram(failures.ReportFileFailed && !specs.empty() ? 1 : 0);
}

} // namespace

int main(int argc, char** argv) {
    platform::OpenClosedStandardHandles();
    platform::InstallExitChain();
    try {
        Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Whatever ran out, the program ends with a message, never an abort.
        (void)platform::FlushStdOut();
        (void)platform::WriteStdErr("wendimar: not enough memory\n");
        platform::ExitProgram(1);
    }
}
