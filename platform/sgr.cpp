/*
 * Maps a PC attribute byte to terminal colour parameters, then writes the escape sequence that
 * moves a terminal from one such set to another. Neither function keeps state, so the caller has
 * to remember which colours the terminal last received.
 */
#include "platform/sgr.h"

#include "platform/screen_sequences.h"

namespace platform {

SgrColours AttributeToSgr(std::uint8_t attr, bool blinkOn) {
    const int foreground = attr & 0x07;
    const bool intense = (attr & 0x08) != 0;
    const int background = (attr >> 4) & 0x07;
    const bool bit7 = (attr & 0x80) != 0;
    const bool brightBackground = bit7 && !blinkOn;

    SgrColours colours;
    colours.blink = bit7 && blinkOn;
    // Returning early keeps defaults 39 and 49 but still carries blink: 0x87 blinks in default
    // colours while blinkOn, and otherwise gives 37 on 100.
    if (foreground == 7 && !intense && background == 0 && !brightBackground) return colours;
    // For example, 0x1E gives 93 (90 + 3) on 44 (40 + 4).
    colours.foreground =
        (intense ? SgrBrightForegroundBase : SgrForegroundBase) + AnsiColourOf(foreground);
    colours.background =
        (brightBackground ? SgrBrightBackgroundBase : SgrBackgroundBase) + AnsiColourOf(background);
    return colours;
}

void AppendSgrChange(std::string& out, bool fromKnown, const SgrColours& from,
                     const SgrColours& to) {
    int parameters[4];
    int n = 0;
    if (!fromKnown) {
        // The reset goes first because it would cancel any parameter before it.
        parameters[n++] = 0;
        if (to.foreground != SgrForegroundDefault) parameters[n++] = to.foreground;
        if (to.background != SgrBackgroundDefault) parameters[n++] = to.background;
        if (to.blink) parameters[n++] = SgrBlink;
    } else {
        // Returning here also avoids an empty parameter list, which terminals take as a reset.
        if (from == to) return;
        if (to == SgrColours{}) {
            parameters[n++] = 0; // shorter than naming each default
        } else {
            if (to.foreground != from.foreground) parameters[n++] = to.foreground;
            if (to.background != from.background) parameters[n++] = to.background;
            if (to.blink != from.blink) parameters[n++] = to.blink ? SgrBlink : SgrSteady;
        }
    }
    out.append(sequences::ControlSequenceIntroducer);
    for (int i = 0; i < n; ++i) {
        if (i > 0) out.push_back(';');
        sequences::AppendDecimal(out, static_cast<unsigned>(parameters[i]));
    }
    out.push_back(sequences::GraphicRenditionFinal);
}

} // namespace platform
