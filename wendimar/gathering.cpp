/*
 * Builds the list of file specs, either from the command line in one pass or from typed lines
 * after the help frame. Both ways hand their text to the option parser, which sets options in run
 * and appends specs.
 */
#include "wendimar/gathering.h"

#include <optional>

#include "platform/console.h"
#include "platform/exit_chain.h"
#include "platform/host_file.h"
#include "wendimar/help_frame.h"
#include "wendimar/options.h"
#include "wendimar/report_output.h"

namespace wendimar {

std::vector<std::string> GatherEntries(const std::vector<std::string>& params, RunState& run) {
    std::vector<std::string> specs;
    if (!params.empty()) {
        ScreenLine("");
        // The empty test must precede the look at the first character. A host path may begin with
        // "/" too, so it is let through as a spec.
        if (params.size() == 1 && !params[0].empty() && (params[0][0] == '-' || params[0][0] == '/') &&
            !platform::IsHostPathWord(params[0])) {
            ScreenLine("If you don't know the syntax, enter just WENDIMAR");
            FinishScreen();
            platform::ExitProgram(0);
        }
        for (const std::string& param : params) ParseWord(param, run, specs);
        return specs;
    }
    ShowHelp();
    for (;;) {
        if (specs.size() == MaxFileSpecs - 1)
            ScreenLine("That's " + std::to_string(specs.size()) + " files.  This must be the last.");
        ScreenText("Enter filespec (Empty <CR> to quit): ");
        (void)platform::FlushStdOut();
        // The end of input ends the list as an empty line does.
        const std::optional<std::string> line = platform::ReadStdinLine(MaxEntryLength);
        if (!line || line->empty()) break;
        ParseEntry(*line, run, specs);
        // One line can add several specs, so the count may jump past the limit: 24 specs and then
        // "A B C" end the list with 27.
        if (specs.size() >= MaxFileSpecs) break;
    }
    return specs;
}

} // namespace wendimar
