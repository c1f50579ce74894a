#include "platform/sound.h"

#include <string_view>

#include "platform/environment.h"
#include "platform/terminal.h"

namespace platform {

namespace {
constexpr std::string_view Bell = "\a"; // BEL, ECMA-48 C0 0x07: the terminal's own beep
}

bool SoundOn() {
    std::string quiet = GetEnv("PLATEN_NOSOUND");
    if (!quiet.empty() && quiet != "0") return false;
    return TerminalAvailable();
}

void Sound(unsigned hertz) {
    (void)hertz; // a terminal bell has one pitch
    if (SoundOn()) TerminalWrite(Bell);
}

void NoSound() {}

} // namespace platform
