/*
 * Looks for the help request among the parameters and, when asked, builds the whole usage text as
 * one string, writes it to standard output and ends the program.
 */
#include "tarnwick/usage.h"

#include <string_view>

#include "platform/exit_chain.h"
#include "toolkit/std_handles.h"

namespace tarnwick {

bool WantsUsage(const std::vector<std::string>& params) {
    // The search covers the whole parameter, so "/L60/?" asks for the usage text just as "/?"
    // alone does.
    for (const std::string& p : params)
        if (p.find("/?") != std::string::npos) return true;
    return false;
}

std::string UsageText() {
    // An empty string stands for the empty line that follows some of them.
    const std::string_view lines[] = {
        "Tarnwick 2.23",
        "",
        "Format:  TARNWICK [[filespec] [/L[#]nn] [/Mm,w,p] [/Rh[,f[,[w]]]] [/A] [/N]",
        "",
        "  /Lnn specifies maximum page length.  If an FF is found in 1st page, /Lnn is",
        "     ignored & Tarnwick goes by form-feeds.  Default is 63.",
        "",
        "  /L# says file is self-paged with blank lines every nn lines.  Tarnwick keeps it",
        "     that way & removes any FF's it finds.  Default is 66.",
        "",
        "  /Mm,w,p three numbers specify the margin layout: m = left Margin on odd pgs",
        "     (& rt margin on even pgs); w = width of text; p = paper width in cols.",
        "",
        "  /Rh,f,w Reverse header/footer lines on even-numbered pages.  h = how many",
        "     header lines to reverse; f = how many footer lines to reverse.  w = nr",
        "     of blanks to count as separator between Lft, Ctr & Rt header segments.",
        "",
        "  /N means \"No split.\"  It puts all the output into one file, filespec.OUT.",
        "     Normally, output goes to filespec.ODD and filespec.EVN",
        "",
        "  /A means \"Reverse All.\"  It reverses lines in all pages instead of only in",
        "     even-numbered ones.  Used when the lines are reversed on odds instead",
        "     of evens), as might happen if you add or remove a blank page.",
    };
    std::string text;
    // The line end is added after each entry, not between entries, so the text also ends with CR
    // LF and an empty entry becomes just those two bytes.
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void ShowUsage() {
    toolkit::WriteStdOut(UsageText());
    // The exit code is asked for after the write, because it may depend on how standard output
    // fared; 0 is the code passed in.
    platform::ExitProgram(toolkit::ExitCodeAfterStdOut("tarnwick", 0));
}

} // namespace tarnwick
