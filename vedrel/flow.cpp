/*
 * Runs the program from its parameters to its closing message. The state is reset before the
 * command line fills it, and the status box is open by then, so a bad command line can be reported
 * on it. The input is settled before the output, whose proposed name comes from it.
 */
#include "vedrel/flow.h"

#include "platform/exit_chain.h"
#include "toolkit/std_handles.h"
#include "vedrel/ask_file.h"
#include "vedrel/command_line.h"
#include "vedrel/contents.h"
#include "vedrel/file_lists.h"
#include "vedrel/final_message.h"
#include "vedrel/output_file.h"
#include "vedrel/status_box.h"
#include "vedrel/usage.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

void RunVedrel(const std::vector<std::string>& params) {
    if (WantsUsage(params)) {
        toolkit::WriteStdOut(UsageText());
        platform::ExitProgram(0);
    }
    ResetVedrelState();
    OpenStatusBox();
    ReadCommandLine(params);

    if (!options.ListPending &&
        !AskFile("File to paginate: ", options.InputName, BoxRow(2), FileRole::Input))
        Decline();
    // A list typed at the prompt leaves no input name behind, as one on the command line does.
    if (options.ListPending) options.InputName.clear();
    // Tested anew, because AskFile can have turned a typed name into a list.
    if (options.ListPending) GetFilesFromList();
    StatusScreen(BoxRow(2));

    if (!AskFile("Where to put it:  ", options.OutputName, BoxRow(3), FileRole::Output)) Decline();
    if (!OutputOpen() && !CreateOutput(options.OutputName))
        FatalError("Can't write to " + options.OutputName);
    StatusScreen(BoxRow(3));

    RunAll();
    // Does not return; if closing the output fails, another message replaces "Done."
    FinalMessage(DoneMessage, 0);
}

} // namespace vedrel
