#include "vedrel/stop_keys.h"

#include <optional>

#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace vedrel {

namespace {

constexpr unsigned char CtrlC = 0x03, Esc = 0x1B;

bool StopKeyWaiting() {
    if (!platform::KeyPressed()) return false;
    unsigned char last = 0;
    while (platform::KeyPressed()) {
        const std::optional<platform::BiosKey> key = platform::ReadKey();
        if (!key) break;
        last = key->character;
    }
    return last == CtrlC || last == Esc;
}

} // namespace

StopPoll ArmStopKeys() {
    if (!platform::TerminalAvailable()) return nullptr;
    platform::EnterRawMode();
    return StopKeyWaiting;
}

} // namespace vedrel
