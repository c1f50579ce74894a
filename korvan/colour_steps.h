// The colour steps of the reconfiguration screen: the function keys step the foreground or the
// background of one of the four screen colours up or down through the sixteen PC colours.
#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/colour_block.h"

namespace korvan {

// The foreground (bits 0-3) one up, 15 wrapping to 0; the background kept.
std::uint8_t ForegroundUp(std::uint8_t a);
// The foreground one down, 0 wrapping to 15.
std::uint8_t ForegroundDown(std::uint8_t a);
// The background (bits 4-7, bit 7 its highest) one up through 16 values, 15 wrapping to 0;
// the foreground kept.
std::uint8_t BackgroundUp(std::uint8_t a);
// The background one down, 0 wrapping to 15.
std::uint8_t BackgroundDown(std::uint8_t a);

enum class StepKind : std::uint8_t { ForegroundDown, ForegroundUp, BackgroundDown, BackgroundUp };

struct ColourStep {
    toolkit::ScreenColour colour;
    StepKind kind;
    bool operator==(const ColourStep&) const = default;
};

// The step of an extended key's code: F1/F2 Emphasized, F3/F4 Plain, F5/F6 Frame, F7/F8
// Reversed (the odd key down, the even key up) for the foreground, and the same with Ctrl for
// the background. nullopt for every other key.
std::optional<ColourStep> ColourStepFor(std::uint8_t keyCode);

// Applies step to the colour in the ColourBlock. A foreground step that reaches black while the
// monochrome set is not in force takes the monochrome set, so that the screen stays readable
// until the next function key gives the configured set (with its black foreground) back.
void ApplyColourStep(const ColourStep& step);

} // namespace korvan
