/*
 * Passes keys on from the toolkit's keyboard reader and sounds the error beep through a
 * replaceable hook.
 */
#include "korvan/reconfig_input.h"

#include <utility>

#include "printerdata/program_state.h"
#include "toolkit/script_input.h"
#include "toolkit/sounds.h"

namespace korvan {

namespace {

std::function<void()> beepHook;

} // namespace

toolkit::KeyRead ReconfigKey() {
    return toolkit::ReadKeyboardEx();
}

void ReconfigBeep() {
    // Tested before the hook, so Quiet silences an installed beep as well.
    if (printerdata::program.Quiet) return;
    if (beepHook)
        beepHook();
    else
        toolkit::ErrorBeep();
}

void SetReconfigBeep(std::function<void()> beep) {
    beepHook = std::move(beep);
}

} // namespace korvan
