/*
 * Keeps the meaning of attribute bit 7 in step between the video hardware and display.BlinkOn,
 * which Highlight reads to pick its attribute, and chains an exit handler that puts blinking back.
 */
#include "toolkit/blink.h"

#include "platform/exit_chain.h"
#include "platform/video_bios.h"
#include "toolkit/attributes.h"
#include "toolkit/colour_block.h"
#include "toolkit/display.h"

namespace toolkit {

namespace {

void KorvanBlinkAtExit() {
    if (!display.BlinkOn) SetBlinkMode(false);
}

void BlinkingAtExit() {
    SetBlinkMode(false);
}

} // namespace

void SetBlinkMode(bool brightBackgrounds) {
    platform::SetBlinkEnabled(!brightBackgrounds);
    display.BlinkOn = !brightBackgrounds;
}

void ChooseBlinkMode() {
    SetBlinkMode(IsBlinkAttr(ReversedAttr()) || IsBlinkAttr(EmphasizedAttr()) ||
                 IsBlinkAttr(PlainAttr()) || IsBlinkAttr(FrameAttr()));
}

// With blinking off, Emphasized 0x0E and Frame 0x60, Highlight(0x60) joins foreground 0x0E to
// background 6 and gives 0x6E.
std::uint8_t Highlight(std::uint8_t a) {
    if (display.BlinkOn) return WithBlink(a);
    if (a != FrameAttr()) return EmphasizedAttr();
    return MakeAttr(ForegroundOf(EmphasizedAttr()), BackgroundOf(a));
}

void StartBlinkMode(BlinkLife life) {
    if (life == BlinkLife::Korvan) {
        SetBlinkMode(false);
        platform::AddExitHandler(KorvanBlinkAtExit);
    } else {
        SetBlinkMode(true);
        platform::AddExitHandler(BlinkingAtExit);
    }
}

} // namespace toolkit
