#include "wendimar/stop_keys.h"

#include "platform/terminal.h"
#include "toolkit/keys.h"

namespace wendimar {
namespace {

// Even a poll that makes no system call costs more than counting a short line; every 32nd
// line feed still notices a key within microseconds.
constexpr unsigned PollEvery = 32;

} // namespace

bool KeyboardStop::StopRequested() {
    if (++lineFeeds_ % PollEvery != 0) return false;
    return toolkit::TakeStopKeys();
}

StopPoll* ArmStopKeys() {
    static KeyboardStop poll;
    if (!platform::TerminalAvailable()) return nullptr;
    platform::EnterRawMode();
    return &poll;
}

} // namespace wendimar
