/*
 * Turns a function key into a step on one of four colour attributes and carries it out.
 * ColourStepFor maps the key code to a colour and a direction without touching any state;
 * ApplyColourStep reads that colour from the toolkit, steps one half of the byte and writes it
 * back. Each half wraps by itself, so a step does not spill into the other.
 */
#include "korvan/colour_steps.h"

#include "toolkit/attributes.h"
#include "toolkit/keys.h"

namespace korvan {

std::uint8_t ForegroundUp(std::uint8_t a) {
    return static_cast<std::uint8_t>((a & 0xF0) | ((a + 1) & 0x0F));
}

std::uint8_t ForegroundDown(std::uint8_t a) {
    // For 0x10 the subtraction gives 0x0F; its low half joins the old background to make 0x1F.
    return static_cast<std::uint8_t>((a & 0xF0) | ((a - 1) & 0x0F));
}

std::uint8_t BackgroundUp(std::uint8_t a) {
    // The carry needs no mask: 0xF7 gives 0x107, and the cast to eight bits leaves 0x07.
    return static_cast<std::uint8_t>((((a >> 4) + 1) << 4) | (a & 0x0F));
}

std::uint8_t BackgroundDown(std::uint8_t a) {
    return static_cast<std::uint8_t>(((((a >> 4) - 1) & 0x0F) << 4) | (a & 0x0F));
}

std::optional<ColourStep> ColourStepFor(std::uint8_t keyCode) {
    using toolkit::ScreenColour;
    // In key order: F1/F2, F3/F4, F5/F6, F7/F8.
    static constexpr ScreenColour byPair[] = {ScreenColour::Emphasized, ScreenColour::Plain,
                                              ScreenColour::Frame, ScreenColour::Reversed};
    bool background = false;
    // Signed, so a code below F1 turns negative and fails the range check. F4 has offset 3: odd
    // means up, and 3 / 2 = 1 picks Plain.
    int offset = keyCode - toolkit::KeyF1;
    if (keyCode >= toolkit::KeyCtrlF1) {
        background = true;
        offset = keyCode - toolkit::KeyCtrlF1;
    }
    if (offset < 0 || offset >= 8) return std::nullopt;
    const bool up = offset % 2 == 1;
    const StepKind kind = background ? (up ? StepKind::BackgroundUp : StepKind::BackgroundDown)
                                     : (up ? StepKind::ForegroundUp : StepKind::ForegroundDown);
    return ColourStep{byPair[offset / 2], kind};
}

void ApplyColourStep(const ColourStep& step) {
    const std::uint8_t a = toolkit::ColourOf(step.colour);
    std::uint8_t stepped = a;
    switch (step.kind) {
    case StepKind::ForegroundDown:
        stepped = ForegroundDown(a);
        break;
    case StepKind::ForegroundUp:
        stepped = ForegroundUp(a);
        break;
    case StepKind::BackgroundDown:
        stepped = BackgroundDown(a);
        break;
    case StepKind::BackgroundUp:
        stepped = BackgroundUp(a);
        break;
    }
    // Stored before the monochrome set is taken, since taking it copies the current colours to the
    // saved set.
    toolkit::SetColour(step.colour, stepped);
    const bool foreground =
        step.kind == StepKind::ForegroundDown || step.kind == StepKind::ForegroundUp;
    if (foreground && toolkit::HasBlackForeground(stepped) && !toolkit::MonochromeSetInForce())
        toolkit::TakeMonochromeSet();
}

} // namespace korvan
