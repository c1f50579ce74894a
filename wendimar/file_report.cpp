#include "wendimar/file_report.h"

#include <algorithm>

#include "toolkit/strings.h"

namespace wendimar {

using toolkit::NumText;
using toolkit::PadTo;

namespace {

std::string Num(std::uint64_t value) { return std::to_string(value); }

// Pads t to the column where the next field starts; a field that already reached it still
// ends with a blank, so two fields never run together.
void PadToField(std::string& t, std::size_t column) {
    if (t.size() >= column) {
        if (t.back() != ' ') t += ' ';
    } else {
        PadTo(t, column);
    }
}

std::string FirstLine(std::string& t, const ScanState& scan, const FileCount& count,
                      RunState& run) {
    PadTo(t, 38);
    t += count.PageText;
    t += count.PageCount == 1 ? " pg" : " pgs";
    if (scan.LineUnfinished) {
        t += " (cut off) ";
        run.AnyCutOff = true;
    } else if (count.Ragged) {
        t += " (ragged) ";
        run.AnyRagged = true;
    } else {
        t += "          ";
    }
    PadToField(t, 56);
    t += scan.FFCount == 0 ? "No FF's" : scan.FFCount == 1 ? "One FF" : Num(scan.FFCount) + " FF's";
    // Column 68 leaves room for five digits and 67 for six; a count of a million lines or more
    // moves further left rather than lose its last digits to the 80-column cut.
    const std::string lines = "Lines: " + Num(scan.LineCount);
    PadToField(t, std::min<std::size_t>(68, 80 - std::min<std::size_t>(lines.size(), 80)));
    t += lines;
    run.TotalLines += scan.LineCount;
    return t;
}

std::string SecondLine(const ScanState& scan, RunState& run) {
    std::string t = scan.HasTabs ? "TABS" : "no tabs";
    t = scan.LoneCR ? "CR's, " + t : t + ", no cr's";
    t = scan.HasHiBits ? "HI-BITS, " + t + "." : t + ", no hi-bits.";
    t = "   Has " + t;
    PadTo(t, 38);
    t += "Longest pg: " + (scan.LongestPageInFile == 0 ? std::string("???")
                                                       : Num(scan.LongestPageInFile));
    PadToField(t, 56);
    t += "Width: " + Num(scan.OverallWidth);
    PadToField(t, 68);
    const bool hasMargin = scan.OverallMargin >= 1 && scan.OverallMargin <= 254;
    t += hasMargin ? "Margin: " + Num(scan.OverallMargin) : std::string("No margin");
    if (scan.OverSize) run.AnyOverSize = true;
    return t;
}

} // namespace

std::vector<std::string> FileReportLines(std::string_view name, const ScanState& scan,
                                         const FileCount& count, RunState& run) {
    std::vector<std::string> lines;
    std::string t = std::string(name) + ": ";
    if (t.size() >= 37) {
        lines.push_back(t);
        t.clear();
    }
    lines.push_back(FirstLine(t, scan, count, run));
    lines.push_back(SecondLine(scan, run));
    if (scan.StartsWithFF || scan.CtrlZCount >= 1) {
        std::string warning = "   WARNING:";
        if (scan.StartsWithFF) warning += " Starts with FF (pg 1 is blank)";
        if (scan.CtrlZCount >= 1) {
            warning += scan.StartsWithFF ? " & has ^Z in the text" : " Has ^Z in the text";
            run.AnyCtrlZ = true;
        }
        lines.push_back(warning + ".");
    }
    return lines;
}

std::string CannotOpenLine(std::string_view name) {
    std::string t = std::string(name) + ":  Can't open it.";
    PadTo(t, 54);
    return t + "   Skipping it.";
}

} // namespace wendimar
