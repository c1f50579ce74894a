// Korvan: sets a printer up, from a menu of the instructions a printer-data file names, or
// straight from the command line (KORVAN +BO -IT +LM\10).
#include <new>
#include <string>
#include <vector>

#include "korvan/main_loop.h"
#include "korvan/menu.h"
#include "korvan/output_channel.h"
#include "korvan/start_up.h"
#include "platform/console.h"
#include "platform/exit_chain.h"
#include "printerdata/exit_routines.h"
#include "toolkit/blink.h"
#include "toolkit/colour_block.h"
#include "toolkit/display.h"
#include "toolkit/script_input.h"

int main(int argc, char** argv) {
    platform::OpenClosedStandardHandles();
    platform::InstallExitChain();
    toolkit::UseKorvanColourBlock();
    // Module start-ups: the display's rows and the DOS attribute, the script input, the blink
    // mode and its exit step, the output channel's exit hooks, the menu.
    toolkit::InitDisplay();
    toolkit::InitScript(toolkit::CommandTail(argc, argv), toolkit::ScriptVariant::KorvanDobbrin);
    toolkit::StartBlinkMode(toolkit::BlinkLife::Korvan);
    korvan::InstallOutputChannel();
    korvan::StartMenuModule();

    try {
        korvan::StartUp(std::vector<std::string>(argv + 1, argv + argc));
        korvan::RunMainLoop();
    } catch (const std::bad_alloc&) {
        // Whatever ran out, the program ends with its own message, never an abort.
        printerdata::FatalError("Not enough memory");
    }
}
