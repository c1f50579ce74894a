/*
 * Turns the program's parameters into the settings of a run. Parsing fills a separate struct and
 * touches no shared state; the reading step then copies that struct into options and subst, where
 * the rest of the run finds it. Any reset of that state has to come before the copy.
 */
#include "vedrel/command_line.h"

#include "toolkit/strings.h"
#include "vedrel/final_message.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

namespace {

constexpr std::size_t NameMax = 255, ListNameMax = 100;

std::string Cleaned(const std::string& param) {
    return toolkit::UpperCase(toolkit::CutTo(toolkit::TrimSet(param), NameMax));
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& params) {
    CommandLine line;
    if (params.empty()) return line;
    const std::string first = Cleaned(params[0]);
    if (first == "BATCHMODE") {
        line.NoInput = true;
        return line;
    }
    // A lone "$" still counts as a list, with an empty name.
    if (!first.empty() && first[0] == '$') {
        line.ListPending = true;
        line.ListName = first.substr(1, ListNameMax);
    } else {
        line.InputName = first;
    }
    int filled = 0;
    for (std::size_t i = 1; i < params.size(); ++i) {
        const std::string p = Cleaned(params[i]);
        // The switch uses up no name slot, so IN BATCHMODE OUT still takes OUT as the output name.
        if (p.find("BATCHMODE") != std::string::npos) {
            line.BatchMode = true;
        } else if (filled == 0) {
            line.OutputName = p;
            ++filled;
        } else if (filled == 1) {
            line.HeaderName = p;
            if (p.find('.') == std::string::npos && p != "DEFAULT") line.HeaderName += ".HDR";
            // The added suffix can make 259 characters out of 255, so the limit is applied again.
            line.HeaderName = line.HeaderName.substr(0, NameMax);
            ++filled;
        }
    }
    return line;
}

void ReadCommandLine(const std::vector<std::string>& params) {
    const CommandLine line = ParseCommandLine(params);
    if (line.NoInput) FatalError("No input file mentioned.");
    options.InputName = line.InputName;
    options.ListName = line.ListName;
    options.ListPending = line.ListPending;
    options.OutputName = line.OutputName;
    options.BatchMode = line.BatchMode;
    subst.HeaderCaption = line.HeaderName;
}

} // namespace vedrel
