// Menu mode until the instruction menu is built: start-up prepares the display and loads the
// data as it will for the menu, and the run then ends with a message and exit code 1 rather
// than showing a menu that does nothing.
#include "korvan/korvan_state.h"
#include "korvan/menu.h"
#include "printerdata/exit_routines.h"
#include "toolkit/colour_block.h"
#include "toolkit/screen_buffer.h"
#include "toolkit/std_handles.h"

namespace korvan {

void StartMenuModule() {}

void DrawMenuScreen() {
    toolkit::ClearScreenBuffer(korvanState.Screen, toolkit::PlainAttr());
}

void RunMenu() {
    toolkit::WriteStdErr("korvan: the instruction menu is not built yet\n");
    printerdata::FatalError("The instruction menu is not built yet.");
}

} // namespace korvan
