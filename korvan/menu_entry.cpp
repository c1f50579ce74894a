/*
 * Carries out Enter on an instruction: StepState changes the state first and tells which parameter
 * is wanted, then the matching prompt reads and stores it. The entry is therefore already On while
 * the user types. Both prompts write into the shared printerData and block until the input is
 * finished. Neither draws the entry in its new state, which is left to the caller; EnterNumber
 * even leaves its prompt in the entry's place.
 */
#include "korvan/menu_entry.h"

#include <optional>
#include <string>

#include "korvan/menu_prompts.h"
#include "korvan/menu_state.h"
#include "korvan/menu_text.h"
#include "korvan/prompts.h"
#include "platform/crt.h"
#include "printerdata/code_notation.h"
#include "printerdata/exit_routines.h"
#include "printerdata/listing.h"
#include "printerdata/printer_data.h"
#include "toolkit/keys.h"
#include "toolkit/lineedit.h"
#include "toolkit/screen.h"
#include "toolkit/strings.h"

namespace korvan {

namespace {

using printerdata::printerData;

constexpr std::size_t NumberDigitsMax = 3;
constexpr std::size_t PromptMax = 40;
constexpr int CodesMax = 40;
// The prompt text has 14 characters, so the field covers its last blank and takes offsets 13 to 15
// of the entry.
constexpr int FieldOffset = 13;

// Keys for the echoing line input come from the menu's key source.
const toolkit::LineInputPorts& NumberPorts() {
    // Built on the first call and kept, so the returned reference stays valid. The optional always
    // holds a key, as ReadOneKey returns one each time.
    static const toolkit::LineInputPorts ports{
        [] { return std::optional<toolkit::KeyRead>(ReadOneKey()); }, EchoAtCursor, MenuBeep};
    return ports;
}

} // namespace

void ToggleInstruction(int row, int cat) {
    switch (StepState(printerData.Item(row, cat))) {
    case ParamAsk::Number:
        EnterNumber(row, cat);
        break;
    case ParamAsk::CodeString:
        EnterCodeString(row, cat);
        break;
    case ParamAsk::None:
        break;
    }
}

void EnterNumber(int row, int cat) {
    printerdata::Instruction& entry = printerData.Item(row, cat);
    const int screenRow = MenuScreenRow(row), col = MenuColumn(cat);
    // ParamSize is a width for Chrs but the value itself for Number, so a Number needs a fixed
    // limit.
    const std::size_t maxLen =
        entry.Kind == printerdata::ParamKind::Chrs ? entry.ParamSize : NumberDigitsMax;
    std::optional<std::string> digits;
    // Each round redraws prompt and field, which wipes a rejected text such as "12a". An empty
    // line passes as no digits and ends the loop.
    while (!digits) {
        toolkit::WriteAt("      Number: ", screenRow, col, toolkit::EmphasizedAttr());
        toolkit::WriteAt("   ", screenRow, col + FieldOffset, toolkit::ReversedAttr());
        platform::CrtGotoXY(col + FieldOffset, screenRow);
        std::string typed;
        (void)toolkit::ReadLineEcho(typed, maxLen, NumberPorts());
        digits = ParamDigits(typed);
        if (!digits) MenuBeep();
    }
    StoreParam(entry, *digits);
    toolkit::HideCursor();
}

void EnterCodeString(int row, int cat) {
    printerdata::Instruction& entry = printerData.Item(row, cat);
    const printerdata::Notation notation = printerdata::NotationOf(printerData);
    const std::uint8_t frame = toolkit::FrameAttr(), plain = toolkit::PlainAttr();

    toolkit::ClearCentred(24, frame);
    const std::string prompt(toolkit::CutTo(std::string(notation.CharMode ? "Chrs w " : "") +
                                                (notation.HexMode ? "Hex" : "Dec") +
                                                " string for " + entry.Name + ": ",
                                            PromptMax));
    // The edited text starts right behind the prompt: 21 characters from column 3 put it at column
    // 24, and the cut to 40 keeps that start at column 43 or less.
    toolkit::WriteAt(prompt, 24, 3, frame);
    std::string text =
        entry.OnCodes == printerdata::KeyboardCodes ? "" : ShowCodes(entry.OnCodes, notation);
    toolkit::EditLine(text, 24, static_cast<int>(prompt.size()) + 3, plain, 24, 77, plain, CodesMax,
                      false, toolkit::CharRange(' ', 'z'));
    // Esc thus takes the same path as an empty text: the old codes go and the entry stays On
    // without any.
    if (toolkit::EditCancelled(text)) text.clear();
    ShowStatusLine();

    entry.OnCodes.clear();
    // Nothing typed is no codes: the numeric parser would make a zero byte of an empty text.
    if (toolkit::TrimSet(text).empty()) text.clear();
    if (!text.empty()) {
        if (std::optional<printerdata::DataError> error =
                printerdata::ParseCodes(text, entry.OnCodes, entry, notation))
            printerdata::FatalError(printerdata::FileListingBefore(printerData, *error).message);
    }
    // ParseCodes was handed the entry as well; setting Kind afterwards makes sure that the next
    // step from Silent to On asks for codes again.
    entry.Kind = printerdata::ParamKind::TakesFromKbd;
}

} // namespace korvan
