#include "korvan/main_loop.h"

#include "korvan/korvan_state.h"
#include "korvan/menu.h"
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
    printerdata::NormalExit("That's it.");
}

} // namespace korvan
