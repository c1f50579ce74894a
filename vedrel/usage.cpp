/*
 * Builds the usage text, decides from the parameters whether it is wanted, and prints it as the
 * last act of a run: ShowUsage does not return.
 */
#include "vedrel/usage.h"

#include "platform/exit_chain.h"
#include "platform/host_file.h"
#include "toolkit/std_handles.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

std::string UsageText() {
    static constexpr std::string_view Lines[] = {
        ProgramTitle,
        "",
        "Format: VEDREL [[$]filespec [outfilespec [headerfilespec|NONE] [BATCHMODE]]]",
        "",
        "  filespec       = text file to be paginated",
        "  $filespec      = file containing list of files (& titles) to be paginated",
        "  outfilespec    = output file to hold paginated text",
        "  headerfilespec = file containing header/footer definition",
        "                   (NONE means paginate w/o any header)",
        "  BATCHMODE      = run without stopping for interaction.",
        "",
        "Parameters not specified on command line will be asked for interactively.",
        "    For a simple 1-line footer use: VEDREL filespec outfilespec DEFAULT",
    };
    std::string text;
    // Empty entries get their CR LF too, so they come out as blank lines.
    for (std::string_view line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool WantsUsage(const std::vector<std::string>& params) {
    // The search takes the two characters anywhere in a parameter, so "/?x" asks for help too
    // unless IsHostPathWord claims it; an empty list gives false.
    for (const std::string& p : params)
        if (p.find("/?") != std::string::npos && !platform::IsHostPathWord(p)) return true;
    return false;
}

void ShowUsage() {
    toolkit::WriteStdOut(UsageText());
    // The write must come first, since the exit code reports how it went.
    platform::ExitProgram(toolkit::ExitCodeAfterStdOut(ProgramName, 0));
}

} // namespace vedrel
