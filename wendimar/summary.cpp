/*
 * Turns the finished totals and flags of a run into closing text, which the caller has to write
 * out. Both functions only read RunState, so they need to be called after counting ends. Their
 * wording depends on the flags and on whether more than one file was counted.
 */
#include "wendimar/summary.h"

namespace wendimar {
namespace {

std::string Num(std::uint64_t value) { return std::to_string(value); }

std::string Who(const RunState& run) { return run.FilesCounted > 1 ? "Files " : "The file "; }

} // namespace

// One over-size file with 3 pages, 150 lines and 9000 characters gives "The file will use 3 pgs.
// 150 lines found.  9000 chars read."
std::string SummaryLine(const RunState& run, bool anySpecs, std::uint64_t totalPages) {
    if (!anySpecs) return "Nothing venture, nothing win.";
    std::string t;
    if (run.AnyOverSize) {
        t = Who(run) + "will use " + Num(totalPages) + (totalPages == 1 ? " pg" : " pgs");
        if (run.LineUnfinished) t += " (cut off)";
        t += ".  ";
    } else {
        t = "All told, " + Num(totalPages) + (totalPages == 1 ? " page & " : " pages & ");
    }
    t += Num(run.TotalLines) + (run.TotalLines == 1 ? " line " : " lines ") + "found.  ";
    if (run.FilesCounted > 1 && run.LongestPageOverall > 0)
        t += "Longest Pg: " + Num(run.LongestPageOverall) + ".  ";
    t += Num(run.TotalChars) + (run.TotalChars == 1 ? " char read." : " chars read.");
    return t;
}

std::vector<std::string> NoteLines(const RunState& run) {
    std::vector<std::string> lines;
    // Each flag adds 0 or 1. The /V hint belongs to the over-size note and is not counted, so that
    // note alone still gets the singular heading.
    const int notes = run.AnyCutOff + run.AnyRagged + run.AnyHiBits + run.AnyOverSize + run.AnyCtrlZ;
    if (notes == 0) return lines;
    // The verb in these notes is "has", which the plural "Files " from Who would not fit.
    const std::string who = run.FilesCounted > 1 ? "At least one file " : Who(run);
    std::string lead = "   Note: ";
    if (notes > 1) {
        lines.push_back("   Notes:");
        lead = "   ";
    }
    if (run.AnyCutOff)
        lines.push_back(lead + "\"Cut Off\" files end in the middle of a line.");
    if (run.AnyRagged)
        lines.push_back(lead + "\"Ragged\" files end at the end of a line, but in the middle of a page.");
    if (run.AnyHiBits)
        lines.push_back(lead + "Hi bit characters probably need printer Graphics character set.");
    if (run.AnyOverSize) {
        lines.push_back(lead + who + "has more than " + Num(run.LinesPerPage) +
                        " lines between Form-Feeds.");
        if (!run.Verbose)
            lines.push_back("      (For a list of all form-fed page lengths use /V option)");
    }
    if (run.AnyCtrlZ) lines.push_back(lead + who + "has ^Z in the text.");
    return lines;
}

} // namespace wendimar
