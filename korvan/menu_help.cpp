// The help screen of the instruction menu (F1).
#include <cstdint>
#include <string>
#include <string_view>

#include "korvan/korvan_state.h"
#include "korvan/menu_draw.h"
#include "korvan/output_channel.h"
#include "printerdata/program_state.h"
#include "toolkit/screen.h"

namespace korvan {

namespace {

// Row 18 has 53 characters before the name; with 20 for the name and the closing bracket it runs
// from column 4 to 77, inside the frame.
constexpr int FullOutputNameMax = 20;

void Text(std::string_view s, int row, int col, std::uint8_t attr) {
    toolkit::PutText(korvanState.Screen, s, row, col, attr);
}
void Attributed(std::string_view s, int row, int col) {
    toolkit::PutAttrText(korvanState.Screen, s, row, col);
}
// An attributed line placed as the bottom lines are: from column 40 - ((n - 6) div 2), n being
// its length with the attribute pairs.
void PlacedLine(const std::string& s, int row) {
    // The attribute pairs count in the length but take no column. The F3 line has 51 visible
    // characters and two pairs, so n is 55 and it starts at 40 - 24 = 16. A line with more or
    // fewer pairs shifts a little from the centre.
    Attributed(s, row, 40 - (static_cast<int>(s.size()) - 6) / 2);
}

// What F9 would come back from, as row 18 names it.
std::string CurrentOutput() {
    // Every mode but OutFile is named as the printer. A file name over 20 characters gives way to
    // the short name kept in korvanState.
    if (channel.OutMode != OutFile) return "Printer";
    if (channel.OutName.size() <= FullOutputNameMax) return channel.OutName;
    return korvanState.OutShortName;
}

} // namespace

// Replaces whatever the buffer held, so the menu must be composed again before it can return. The
// output name and the filed listing are read at the time of the call; a help screen composed
// earlier may no longer be true.
void DrawHelpScreen() {
    const std::uint8_t frame = toolkit::FrameAttr();
    const std::uint8_t plain = toolkit::PlainAttr(), emph = toolkit::EmphasizedAttr();
    const std::string p = toolkit::AttrCode(plain), e = toolkit::AttrCode(emph);
    toolkit::ScreenBuffer& screen = korvanState.Screen;

    toolkit::ClearScreenBuffer(screen, plain);
    // The frame goes in first because the banner is written over its top and bottom lines.
    toolkit::DrawFrame(screen, 1, 1, 25, 80, frame, 1, 2);
    toolkit::PutCentred(screen, printerdata::KorvanBanner, 1, frame, 0);
    toolkit::PutCentred(screen, "Any key returns you to main menu.", 3, plain, 0);

    Text("Move bar to instruction; then     toggles between ON, OFF, and Silent.", 5, 4, plain);
    // The key symbol for Enter, from code page 437. The sentence above leaves columns 33 to 37
    // blank, so these three characters have a space on either side.
    Text("\x11\xC4\xD9", 5, 34, emph);
    Text("Cursor keys: \x18 \x19 \x1B \x1A", 7, 8, emph);
    Text("move Up Down Left or Right one line.", 7, 31, plain);
    Text("Ctrl \x1B / Ctrl \x1A", 8, 8, emph);
    Text("move to Right / Left end column.", 8, 31, plain);
    Text("PgUp / PgDn", 9, 8, emph);
    Text("move to Top / Bottom row in column.", 9, 31, plain);
    Text("Home / End", 10, 8, emph);
    Text("move to Top Left / Bottom right.", 10, 31, plain);
    Text("or type 1st two letters of desired item.", 12, 8, plain);
    // p and e switch the attribute for the text behind them, so each emphasized key name is
    // followed by p to return to plain.
    Attributed(p + "The printer isn't actually set until you press" + e + " F10" + p +
                   ".  That sends all",
               14, 8);
    Text("instructions which are highlighted ON or OFF.", 15, 8, plain);
    Attributed(e + "F5" + p + " sends a test line.  " + e + "F7" + p + " copies a file.", 17, 4);
    Attributed(e + "F9" + p + " toggles output between file & printer (Currently: " + e +
                   CurrentOutput() + p + ")",
               18, 4);
    Attributed(e + "Del" + p + " clears screen: sets all items silent (does not reset printer).",
               19, 4);
    Attributed(e + "Esc" + p + " gets you out of Korvan.", 20, 4);
    Attributed(p + "To step through the DOS door, press " + e + "F2", 22, 22);
    PlacedLine(p + "To change colors or file the current data, press " + e + "F3", 23);
    // Without a filed listing row 24 stays empty.
    if (printerdata::program.ListingFiled)
        PlacedLine(p + "(You've already filed a set of data in KORVAN.LST)", 24);
    Text(printerdata::KorvanBanner, 25, 3, frame);
    BlankBelowRow25();
    toolkit::HideCursor();
}

} // namespace korvan
