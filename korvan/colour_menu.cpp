/*
 * Shows the four screen colours as samples, lets function keys step them, and keeps or undoes the
 * result. ColourMenu records the state on entry, then draws and takes one key per pass;
 * HandleExtendedKey changes the colours in the toolkit, and the next pass draws with the new
 * values. Since the colours and the monochrome flag are held by the toolkit, a step takes effect
 * at once and Esc has to write the recorded state back. Enter leaves everything as it stands, a
 * monochrome set in force included.
 */
#include "korvan/colour_menu.h"

#include <array>
#include <cstdint>
#include <string>

#include "korvan/colour_steps.h"
#include "korvan/listing_format.h"
#include "korvan/reconfig_input.h"
#include "printerdata/program_state.h"
#include "toolkit/screen.h"

namespace korvan {

namespace {

using toolkit::ScreenColour;

constexpr int ScreenRows = 25, ScreenCells = ScreenRows * 80;
constexpr std::uint8_t Enter = 13, Esc = 27;
constexpr std::uint8_t KeyF10 = toolkit::KeyF1 + 9;
// The "Enter" key glyph of code page 437: a left arrowhead on a hooked line.
constexpr std::string_view EnterGlyph = "\x11\xC4\xD9";

// The attribute goes in the high byte and the character in the low one: attribute 0x1F gives
// 0x1F20.
std::uint16_t SpaceCell(std::uint8_t attr) {
    return static_cast<std::uint16_t>(attr << 8 | ' ');
}

// The colours as found on entry. Besides the four attributes it keeps the monochrome flag and
// the saved set, so that Esc also undoes a monochrome set taken (or given back) in the visit
// and the next visit does not bring back a set the user cancelled.
struct ColourSnapshot {
    std::array<std::uint8_t, 4> colours{}; // Plain, Emphasized, Frame, Reversed
    std::array<std::uint8_t, 4> savedSet{};
    bool monochrome = false;
};

// Index i must mean the same colour in both arrays of a snapshot and in the saved set's bytes:
// TakeSnapshot reads them in this order and PutBack writes them back through it.
constexpr ScreenColour Order[] = {ScreenColour::Plain, ScreenColour::Emphasized,
                                  ScreenColour::Frame, ScreenColour::Reversed};

void SetColours(const std::array<std::uint8_t, 4>& colours) {
    for (std::size_t i = 0; i < 4; ++i)
        toolkit::SetColour(Order[i], colours[i]);
}

ColourSnapshot TakeSnapshot() {
    ColourSnapshot snapshot;
    for (std::size_t i = 0; i < 4; ++i) {
        snapshot.colours[i] = toolkit::ColourOf(Order[i]);
        snapshot.savedSet[i] = toolkit::ColourBlockByte(toolkit::SavedSetOffset + i);
    }
    snapshot.monochrome = toolkit::MonochromeSetInForce();
    return snapshot;
}

// The monochrome flag is put right first, through the toolkit's own calls, because those calls
// change the colours too. The entry colours are written last so that nothing overwrites them.
void PutBack(const ColourSnapshot& snapshot) {
    if (snapshot.monochrome) {
        // Taking the monochrome set copies the colours to the saved set: the saved set first.
        SetColours(snapshot.savedSet);
        toolkit::TakeMonochromeSet();
    } else if (toolkit::MonochromeSetInForce()) {
        toolkit::GiveBackMonochromeSet();
    }
    SetColours(snapshot.colours);
}

void HandleExtendedKey(std::uint8_t scan, bool& changed) {
    // While the monochrome set shows, a function key first brings the configured colours back.
    if (toolkit::MonochromeSetInForce()) {
        // This uses the key up: it makes no step, files nothing and leaves changed alone, so a
        // second press is needed to act.
        toolkit::GiveBackMonochromeSet();
        return;
    }
    const std::uint8_t code = toolkit::KeyCode(scan);
    // F10 lies at offset 9 from F1, past the eight step keys, so ColourStepFor returns nullopt for
    // it and the next test can pick it up. Filing the listing does not set changed.
    if (const std::optional<ColourStep> step = ColourStepFor(code)) {
        ApplyColourStep(*step);
        changed = true;
    } else if (code == KeyF10) {
        ChooseListingFormat();
    } else {
        ReconfigBeep();
    }
}

} // namespace

void DrawReconfigBackground(toolkit::ScreenBuffer& buffer) {
    using namespace toolkit;
    FillCells(buffer, 0, ScreenCells, SpaceCell(FrameAttr()));
    // Columns 11 to 69 are 59 cells, just the inside of the frame drawn next.
    for (int row = 5; row <= 21; ++row)
        FillCells(buffer, static_cast<std::size_t>(CellOffset(row, 11)), 59,
                  SpaceCell(PlainAttr()));
    DrawFrame(buffer, 4, 10, 22, 70, FrameAttr(), 1, 1);
    PutCentred(buffer, "<Esc> gets you out", 20, PlainAttr(), 0);
    PutCentred(buffer, std::string(printerdata::KorvanBanner) + " Reconfiguration", 3, FrameAttr(),
               0);
    // On a 50-row display this fills 25 * 80 = 2000 cells from row 26 on, which the first fill
    // does not reach.
    if (display.Rows > ScreenRows)
        FillCells(buffer, static_cast<std::size_t>(CellOffset(ScreenRows + 1, 1)),
                  static_cast<std::size_t>(display.Rows - ScreenRows) * 80,
                  SpaceCell(display.DosAttr));
}

void DrawColourScreen(toolkit::ScreenBuffer& buffer, bool monoPass) {
    using namespace toolkit;
    // Has to come first, as it fills the whole screen. Its "<Esc> gets you out" on row 20 is
    // overwritten by the help lines below, except in the monochrome pass, where it stays.
    DrawReconfigBackground(buffer);
    const std::uint8_t plain = PlainAttr(), emphasized = EmphasizedAttr();
    PutText(buffer, "Reconfiguration Menu", 6, 30, emphasized);
    PutText(buffer, "F1                F2", 8, 30, plain);
    PutText(buffer, "F3                F4", 10, 30, plain);
    PutText(buffer, "F5                F6", 12, 30, plain);
    PutText(buffer, "F7                F8", 14, 30, plain);
    PutText(buffer, "Emphasized", 8, 35, emphasized);
    PutText(buffer, "Plain text", 10, 35, plain);
    PutText(buffer, "  Frame   ", 12, 35, FrameAttr());
    PutText(buffer, " Reversed ", 14, 35, ReversedAttr());
    PutText(buffer, "To adjust foregrounds use F-keys plain", 16, 21, plain);
    PutText(buffer, "For backgrounds, use Ctrl with F-keys ", 17, 21, plain);
    if (!monoPass) {
        PutText(buffer, "To file current data press ", 19, 26, plain);
        PutText(buffer, "F10", 19, 53, emphasized);
        int row = 20;
        if (printerdata::program.ListingFiled) {
            PutCentred(buffer, "(You've already filed a set of data in KORVAN.LST)", 20, plain, 0);
            row = 21;
        }
        PutText(buffer,
                std::string("<Esc> cancels changes         To accept the colors: ") +
                    std::string(EnterGlyph),
                row, 13, plain);
        // Both pieces are already in the plain line just written and are laid over it in the
        // emphasized colour. The glyph's column follows from the text: 52 characters starting at
        // column 13 put it at 65.
        PutText(buffer, "<Esc>", row, 13, emphasized);
        PutText(buffer, EnterGlyph, row, 65, emphasized);
    }
    ShowScreenBuffer(buffer);
    HideCursor();
}

void ColourMenu(toolkit::ScreenBuffer& buffer, bool& changed, bool& monoRequested) {
    const ColourSnapshot saved = TakeSnapshot();
    toolkit::KeyRead key;
    do {
        toolkit::ChooseBlinkMode();
        if (monoRequested) {
            toolkit::TakeMonochromeSet();
            changed = true;
            DrawColourScreen(buffer, true);
            monoRequested = false;
            // Stands in for a key press: the loop ends after this one pass and the monochrome set
            // is kept.
            key = {Enter, false};
        } else {
            DrawColourScreen(buffer, false);
            key = ReconfigKey();
        }
        // The extended flag is tested before the value, here and in the loop condition, so an
        // extended key whose code happens to be 13 or 27 is not taken for Enter or Esc.
        if (key.extended)
            HandleExtendedKey(key.character, changed);
        else if (key.character != Enter && key.character != Esc)
            ReconfigBeep();
    } while (key.extended || (key.character != Enter && key.character != Esc));
    if (key.character == Esc) {
        PutBack(saved);
        changed = false;
    }
    toolkit::ShowScreenBuffer(buffer);
}

} // namespace korvan
