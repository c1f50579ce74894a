/*
 * Lets the user choose the listing's notation and writes the listing in it. The fixed text is
 * drawn once; after that each key changes local copies of the two settings and the choice line is
 * drawn again. The shared printer data is touched only after the loop, when the choice is
 * accepted.
 */
#include "korvan/listing_format.h"

#include <cstdint>
#include <optional>
#include <string>

#include "korvan/reconfig_input.h"
#include "printerdata/exit_routines.h"
#include "printerdata/listing.h"
#include "printerdata/printer_data.h"
#include "toolkit/screen.h"

namespace korvan {

namespace {

constexpr std::uint8_t Enter = 13, LineFeed = 10, Esc = 27;

void DrawChoiceScreen(std::uint8_t mark) {
    using namespace toolkit;
    const std::uint8_t plain = PlainAttr();
    for (int row = 5; row <= 21; ++row)
        ClearCentred(row, plain);
    WriteCentred("Select KORVAN.LST Data Format", 6, plain, 58);
    WriteAt("Blinking letters show the present setting.", 11, 20, plain);
    // Overwrites the word Blinking, which has the same eight letters, so the rest of the sentence
    // still fits.
    if (!display.BlinkOn) WriteAt("Reversed", 11, 20, mark);
    WriteCentred("Press <H> or <D> for number style", 16, plain, 58);
    WriteCentred("      <C> for Chars/Numerals.    ", 17, plain, 58);
    WriteAt("<Esc> to cancel & back out.                \x11\xC4\xD9 to accept.", 20, 12, plain);
}

void ShowChoice(bool hex, bool chars, std::uint8_t mark) {
    using namespace toolkit;
    // Writing the whole line first removes the marks of the previous pass. The marked letters then
    // go over their own places: H is 13 characters into the text, so column 24 + 13 = 37.
    WriteAt("Which form: <H>ex <D>ecimal <C>? ", 9, 24, EmphasizedAttr());
    if (hex)
        WriteAt("H", 9, 37, mark);
    else
        WriteAt("D", 9, 43, mark);
    if (chars) WriteAt("C", 9, 53, mark);
}

std::uint8_t UpperCase(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

} // namespace

void ChooseListingFormat() {
    using namespace toolkit;
    printerdata::PrinterData& data = printerdata::printerData;
    bool hex = data.HexMode, chars = data.CharMode;
    const std::uint8_t mark = display.BlinkOn ? WithBlink(EmphasizedAttr()) : ReversedAttr();
    DrawChoiceScreen(mark);
    std::uint8_t key = 0;
    for (;;) {
        ShowChoice(hex, chars, mark);
        const KeyRead read = ReconfigKey();
        // An extended key gives its scan code, which is no letter of the choice.
        key = read.extended ? 0 : UpperCase(read.character);
        if (key == 'C')
            chars = !chars;
        else if (key == 'D')
            hex = false;
        else if (key == 'H')
            hex = true;
        else if (key == Enter || key == LineFeed || key == Esc)
            break;
        else
            ReconfigBeep();
    }
    // Leaving here drops the local copies, so the data keeps its settings and no listing is
    // written.
    if (key == Esc) return;
    // Both settings must be stored before WriteListing, which is handed the data and not the local
    // copies.
    data.CharMode = chars;
    data.HexMode = hex;
    if (const std::optional<printerdata::DataError> error = printerdata::WriteListing(data))
        printerdata::FatalError(error->message);
}

} // namespace korvan
