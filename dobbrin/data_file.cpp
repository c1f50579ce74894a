#include "dobbrin/data_file.h"

#include "dobbrin/run_state.h"
#include "dobbrin/stop_program.h"
#include "platform/host_file.h"
#include "printerdata/loader.h"
#include "printerdata/printer_data.h"
#include "toolkit/files.h"
#include "toolkit/path_search.h"
#include "toolkit/std_handles.h"

namespace dobbrin {

std::string WithDataExtension(std::string name) {
    if (name.find('.') == std::string::npos) name += ".DAT";
    return name;
}

toolkit::PathSearchResult SearchDataFile(std::string& name) {
    // "/" names a directory here as "\" does, so a path is never traded for a file on PATH.
    if (name.find_first_of(":\\/") != std::string::npos) return toolkit::CheckReadable(name);
    return toolkit::FindReadableOnPath(name);
}

bool FindDataFile(std::string& name) {
    return SearchDataFile(name).outcome == toolkit::PathSearchResult::Found;
}

void FindAndLoadData() {
    run.DataFileName = WithDataExtension(run.DataFileName);
    const toolkit::PathSearchResult found = SearchDataFile(run.DataFileName);
    if (found.outcome == toolkit::PathSearchResult::Unreadable) {
        // Found, so the search stops there: the reason on handle 2, the message as for no data.
        toolkit::WriteStdErr("dobbrin: " + run.DataFileName + ": " +
                             platform::FailureText(found.failure) + "\n");
        StopProgram(true, "Seems to be no data in " + run.DataFileName);
    }
    if (found.outcome == toolkit::PathSearchResult::Missing)
        StopProgram(true, "Can't find " + run.DataFileName);
    // The output is opened, not yet emptied: it must not be the data about to be read.
    if (platform::IsOpenFile(run.Out, run.DataFileName))
        StopProgram(true, "Can't open " + run.OutFile + ": it is the data file");
    const std::optional<printerdata::DataError> failed =
        printerdata::LoadPrinterData(printerdata::printerData, run.DataFileName);
    if (!failed) return;
    if (failed->fault == printerdata::DataFault::Unreadable)
        StopProgram(true, "Seems to be no data in " + run.DataFileName);
    LoaderError(failed->message);
}

} // namespace dobbrin
