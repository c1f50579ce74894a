// Blinking or bright backgrounds for attribute bit 7, over a program's whole life.
#pragma once

#include <cstdint>

namespace toolkit {

// Video service 0x10/0x03: brightBackgrounds true makes bit 7 select a bright background, false
// makes it blink. BlinkOn := not brightBackgrounds.
void SetBlinkMode(bool brightBackgrounds);

// Bright backgrounds when any of Reversed, Emphasized, Plain, Frame (tested in that order) has
// bit 7 set, else blinking.
void ChooseBlinkMode();

// Korvan's way of making one item stand out: while BlinkOn, the item blinks (WithBlink(a));
// otherwise the Emphasized attribute, or, for the Frame attribute itself, the Emphasized
// foreground on the Frame background.
std::uint8_t Highlight(std::uint8_t a);

// The blink mode at start and at exit, set up at module start-up. The exit step is chained to
// the exit handlers, so it runs after a fatal error or a signal too.
//   Korvan:           SetBlinkMode(false) now; at exit, when BlinkOn is false, SetBlinkMode(false).
//   Vedrel, Tarnwick: SetBlinkMode(true) now (ChooseBlinkMode once the display is set up);
//                     at exit always SetBlinkMode(false).
enum class BlinkLife { Korvan, VedrelTarnwick };
void StartBlinkMode(BlinkLife life);

} // namespace toolkit
