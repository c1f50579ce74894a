/*
 * Draws the band in two ways. DrawBand paints frame, title and hint into the saved screen copy and
 * then shows that copy, while the text routines write to the screen alone and leave the copy
 * untouched. Showing the copy again therefore brings back the band without those texts. Everything
 * that draws here does nothing when there is no terminal.
 */
#include "tarnwick/band.h"

#include "platform/console.h"
#include "platform/terminal.h"
#include "toolkit/attributes.h"
#include "toolkit/colour_block.h"
#include "toolkit/display.h"
#include "toolkit/frames.h"
#include "toolkit/screen_direct.h"

namespace tarnwick {

BandState band;

namespace {
constexpr std::string_view Title = " Tarnwick 2.23 ";
constexpr std::string_view EscHint = "<Esc> gets you out.";
} // namespace

bool HasTerminal() {
    return !band.NoTerminal;
}

std::uint8_t WarnAttr(std::uint8_t a) {
    return toolkit::display.BlinkOn ? toolkit::WithBlink(a) : toolkit::EmphasizedAttr();
}

void DrawBand() {
    if (!HasTerminal() || !band.Saved) return;
    const int t = band.Top;
    toolkit::ScreenBuffer& buffer = band.Saved;
    toolkit::DrawTitleBand(buffer, Title, t, t + 4, toolkit::PlainAttr(), toolkit::FrameAttr());
    // The hint has 19 characters, so it starts in column 59 and ends in column 77.
    toolkit::PutText(buffer, EscHint, t + 3, 78 - static_cast<int>(EscHint.size()),
                     toolkit::PlainAttr());
    toolkit::ShowScreenBuffer(buffer);
}

void BandText(std::string_view s, int row, int col, std::uint8_t attr) {
    if (HasTerminal()) toolkit::WriteAt(s, row, col, attr);
}

void BandTextEndingAt77(std::string_view s, int row, std::uint8_t attr) {
    // A text of 10 characters starts in column 68.
    BandText(s, row, 78 - static_cast<int>(s.size()), attr);
}

void BandCentred(std::string_view s, int row, std::uint8_t attr) {
    if (HasTerminal()) toolkit::WriteCentred(s, row, attr, 78);
}

} // namespace tarnwick

namespace tarnwick {
void ShowBand() {
    if (HasTerminal() && band.Saved) toolkit::ShowScreenBuffer(band.Saved);
}
} // namespace tarnwick
