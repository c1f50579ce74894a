// Vedrel: lays text files out in pages with running headers and footers, page numbers, blank
// pages, mirrored margins and contents pages.
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/exit_chain.h"
#include "toolkit/blink.h"
#include "toolkit/colour_block.h"
#include "toolkit/display.h"
#include "toolkit/script_input.h"
#include "toolkit/std_handles.h"
#include "vedrel/enter_string.h"
#include "vedrel/flow.h"
#include "vedrel/output_file.h"
#include "vedrel/usage.h"

int main(int argc, char** argv) {
    // A closed 0, 1 or 2 gets /dev/null, so the output file can never become one of them.
    platform::OpenClosedStandardHandles();
    platform::InstallExitChain();
    toolkit::UseShortColourBlock();
    const std::vector<std::string> params(argv + 1, argv + argc);
    // "/?" ends the run before anything touches the screen.
    if (vedrel::WantsUsage(params)) vedrel::ShowUsage();
    // Module start-ups: the display's rows, the script input, the blink mode and its exit step.
    toolkit::InitDisplay();
    toolkit::InitScript(toolkit::CommandTail(argc, argv), toolkit::ScriptVariant::VedrelTarnwick);
    toolkit::StartBlinkMode(toolkit::BlinkLife::VedrelTarnwick);
    platform::AddExitHandler(vedrel::CloseOutputAtExit);
    vedrel::InstallHooks();
    vedrel::RunVedrel(params);
}
