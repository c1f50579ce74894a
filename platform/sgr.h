// PC text attributes as terminal colours (SGR): one pure mapping and the change between two.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// SGR parameters for the standard colours (ECMA-48 8.3.117 and the aixterm bright set).
enum : int {
    SgrBlink = 5,
    SgrSteady = 25,
    SgrForegroundBase = 30, // 30-37
    SgrForegroundDefault = 39,
    SgrBackgroundBase = 40, // 40-47
    SgrBackgroundDefault = 49,
    SgrBrightForegroundBase = 90, // 90-97
    SgrBrightBackgroundBase = 100 // 100-107
};

// What a terminal is asked for to show one attribute.
struct SgrColours {
    int foreground = SgrForegroundDefault;
    int background = SgrBackgroundDefault;
    bool blink = false;
    bool operator==(const SgrColours&) const = default;
};

// The ANSI colour number of a PC colour 0-7. The PC orders its colour bits blue, green, red
// (1 = blue); ANSI orders them red, green, blue (1 = red).
constexpr int AnsiColourOf(int pcColour) {
    return ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
}

// The terminal colours of attribute byte attr: bits 0-2 the foreground, bit 3 its intensity
// (bright colours 90-97), bits 4-6 the background, bit 7 blinking while blinkOn, else a bright
// background (100-107). Light grey on black, the DOS screen's own attribute 7, is the
// terminal's default colours (39, 49), so a plain screen looks like the user's terminal.
SgrColours AttributeToSgr(std::uint8_t attr, bool blinkOn);

// Appends the SGR sequence that changes a terminal showing `from` to `to`: only the parameters
// that differ, nothing when they are equal. With fromKnown false the terminal's state is not
// known, and the sequence starts with a reset (0) and gives every non-default parameter.
void AppendSgrChange(std::string& out, bool fromKnown, const SgrColours& from,
                     const SgrColours& to);

} // namespace platform
