#include "wendimar/stop_keys.h"

#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace wendimar {
namespace {

constexpr unsigned char CtrlC = 0x03, Esc = 0x1B;
// Even a poll that makes no system call costs more than counting a short line; every 32nd
// line feed still notices a key within microseconds.
constexpr unsigned PollEvery = 32;

} // namespace

bool KeyboardStop::StopRequested() {
    if (++lineFeeds_ % PollEvery != 0) return false;
    if (!platform::KeyPressed()) return false;
    unsigned char last = 0;
    while (platform::KeyPressed()) {
        const std::optional<platform::BiosKey> key = platform::ReadKey();
        if (!key) break;
        last = key->character;
    }
    return last == CtrlC || last == Esc;
}

StopPoll* ArmStopKeys() {
    static KeyboardStop poll;
    if (!platform::TerminalAvailable()) return nullptr;
    platform::EnterRawMode();
    return &poll;
}

} // namespace wendimar
