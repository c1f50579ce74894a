/*
 * Runs the report from title to closing message: every spec is expanded or checked, its files are
 * counted, and the results become the summary and notes. WriteReport fixes the order and CountSpec
 * handles one spec. Page counts come back as return values, while line totals and note flags
 * gather in run, so the summary can only be made after the last file.
 */
#include "wendimar/file_loop.h"

#include "platform/file_identity.h"
#include "platform/find_file.h"
#include "toolkit/strings.h"
#include "wendimar/count_file.h"
#include "wendimar/stop_keys.h"
#include "wendimar/summary.h"

namespace wendimar {
namespace {

// Read-only and archive: ordinary files only.
constexpr std::uint8_t SearchMask = platform::AttrReadOnly | platform::AttrArchive;

bool HasWildcards(const std::string& spec) { return spec.find_first_of("*?") != std::string::npos; }

// Everything up to and including the last "\", "/" or ":".
std::string DirectoryPart(const std::string& spec) {
    // A drive letter alone counts as a directory part: "C:*.TXT" gives "C:", and "C:\DOCS\*.TXT"
    // gives "C:\DOCS\".
    const std::size_t cut = spec.find_last_of("\\/:");
    return cut == std::string::npos ? std::string() : spec.substr(0, cut + 1);
}

std::uint64_t CountSpec(const std::string& spec, RunState& run, StopPoll* stopKeys) {
    if (HasWildcards(spec)) {
        platform::FileSearch search;
        platform::Result<platform::FoundFile> found = platform::FindFirst(spec, SearchMask, search);
        if (!found) {
            std::string t = "     Can't find " + spec;
            toolkit::PadTo(t, 46);
            ReportLine(t + "   Skipping it.");
            return 0;
        }
        // The names found carry no directory, so the spec's own is put back in front of them.
        const std::string directory = DirectoryPart(spec);
        std::uint64_t pages = 0;
        // The step to the next match sits in the loop header, so passing over the report file
        // still moves the search on.
        for (; found; found = platform::FindNext(search)) {
            // The report file being written is no file to count.
            if (IsReportFile(directory + found->name)) continue;
            pages += CountFile(directory + found->name, run, stopKeys, found->hostPath);
        }
        return pages;
    }
    // Without wildcards, a spec that is empty or ends like "A:" or "DIR\" has no file name to
    // open; it adds no pages and the next spec still runs.
    if (spec.empty() || spec.back() == ':' || spec.back() == '\\') {
        ReportLine("     " + spec + " isn't a proper file spec.");
        return 0;
    }
    return CountFile(spec, run, stopKeys);
}

} // namespace

bool NamesFile(const std::vector<std::string>& specs, const std::string& name) {
    for (const std::string& spec : specs)
        if (!HasWildcards(spec) && platform::SameExistingFile(spec, name)) return true;
    return false;
}

void WriteReport(const std::vector<std::string>& specs, RunState& run, const OutputFailures& failures) {
    ReportLine("");
    std::uint64_t totalPages = 0;
    run.TotalLines = 0;
    run.TotalChars = 0;
    if (!specs.empty()) {
        ReportLine("Wendimar 3.53  report:");
        if (failures.ReportFileFailed) {
            ScreenLine("Unable to write to " + run.ReportFileName);
            TellReportFileFailure(run, failures);
        }
        if (failures.PrinterFailed) ScreenLine("The printer's out to lunch.  Proceeding without it.");
        ReportLine("Assuming: " + std::to_string(run.LinesPerPage) + " lines/page with Tabs every " +
                   std::to_string(run.TabWidth) + " cols.");
        ReportLine("");
    }
    // Without specs the loop below makes no call, so the null pointer is not handed to CountFile.
    StopPoll* stopKeys = specs.empty() ? nullptr : ArmStopKeys();
    for (const std::string& spec : specs) totalPages += CountSpec(spec, run, stopKeys);
    ReportLine(SummaryLine(run, !specs.empty(), totalPages));
    for (const std::string& line : NoteLines(run)) ReportLine(line);
    ClosePrinter();
    // The file is closed before the message says that the copy is filed.
    if (run.ToReportFile) {
        CloseReportFile();
        ScreenText("Copy of this report filed in " + run.ReportFileName);
    }
}

} // namespace wendimar
