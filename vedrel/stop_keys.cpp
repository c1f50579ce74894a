/*
 * Puts the terminal into raw mode, so keys arrive without Enter, before handing out the poll.
 */
#include "vedrel/stop_keys.h"

#include "platform/terminal.h"
#include "toolkit/keys.h"

namespace vedrel {

StopPoll ArmStopKeys() {
    if (!platform::TerminalAvailable()) return nullptr;
    platform::EnterRawMode();
    return toolkit::TakeStopKeys;
}

} // namespace vedrel
