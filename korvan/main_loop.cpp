#include "korvan/main_loop.h"

#include "korvan/korvan_state.h"
#include "korvan/menu.h"
#include "korvan/output_channel.h"
#include "korvan/reconfigure.h"
#include "korvan/send_command_line.h"
#include "printerdata/exit_routines.h"
#include "printerdata/program_state.h"

namespace korvan {

void RunMainLoop() {
    while (!korvanState.QuitRequested) {
        if (korvanState.SetupRequested)
            Reconfigure(korvanState.Screen, korvanState.SetupRequested, korvanState.MonoRequested);
        else if (printerdata::program.MenuMode)
            RunMenu();
        else
            SendCommandLine();
    }
    // A spooler reports its failure only when it ends: the menu's sends must not read as a
    // success then.
    if (!ClosePrinterTargets()) printerdata::FatalError("Printer went to sleep.");
    printerdata::NormalExit("That's it.");
}

} // namespace korvan
