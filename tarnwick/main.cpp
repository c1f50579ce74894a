// Tarnwick: splits a paged text into a file of odd pages and a file of even pages for printing
// on both sides of the paper, with mirrored margins and reversed headers and footers.
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/exit_chain.h"
#include "tarnwick/output_blocks.h"
#include "tarnwick/parameters.h"
#include "tarnwick/split_file.h"
#include "tarnwick/usage.h"
#include "toolkit/blink.h"
#include "toolkit/colour_block.h"
#include "toolkit/display.h"
#include "toolkit/script_input.h"

namespace {

// The dialogs' scripted answers are what stands on standard input, read when the first answer
// is needed (a run whose answers are all on the command line leaves it alone). The words come
// from the argument vector itself (a name may hold blanks), so the command tail is only held to
// the buffer's limit.
void StartScript(int argc, char** argv) {
    toolkit::InitScript(toolkit::CommandTail(argc, argv), toolkit::ScriptVariant::VedrelTarnwick);
    toolkit::InitScript("", toolkit::ScriptVariant::VedrelTarnwick);
}

} // namespace

int main(int argc, char** argv) {
    platform::OpenClosedStandardHandles();
    platform::InstallExitChain();
    platform::AddExitHandler(tarnwick::CloseOutputsAtExit);
    toolkit::UseShortColourBlock();
    toolkit::InitDisplay();
    StartScript(argc, argv);
    toolkit::StartBlinkMode(toolkit::BlinkLife::VedrelTarnwick);

    const std::vector<std::string> params(argv + 1, argv + argc);
    if (tarnwick::WantsUsage(params)) tarnwick::ShowUsage();

    tarnwick::PrepareBand();
    tarnwick::GetParameters(params);
    tarnwick::RunSplit();
}
