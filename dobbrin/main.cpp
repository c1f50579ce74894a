// Dobbrin: copies a text to the printer or a file and replaces its instruction markers by the
// codes of a printer-data file.
#include <new>
#include <string>
#include <vector>

#include "dobbrin/run.h"
#include "dobbrin/stop_program.h"
#include "platform/console.h"
#include "platform/exit_chain.h"
#include "platform/keyboard.h"
#include "printerdata/printer_data.h"
#include "toolkit/colour_block.h"
#include "toolkit/script_input.h"

int main(int argc, char** argv) {
    platform::OpenClosedStandardHandles();
    platform::InstallExitChain();
    toolkit::UseKorvanColourBlock();
    // Keys typed ahead and redirected input go into the script buffer, which Dobbrin never reads.
    toolkit::InitScript(toolkit::CommandTail(argc, argv), toolkit::ScriptVariant::KorvanDobbrin);
    printerdata::ClearPrinterData(printerdata::printerData);
    try {
        dobbrin::RunDobbrin(std::vector<std::string>(argv + 1, argv + argc), platform::ReadKey);
    } catch (const std::bad_alloc&) {
        // Whatever ran out, the program ends with its own message, never an abort.
        dobbrin::StopProgram(true, "Not enough memory");
    }
}
