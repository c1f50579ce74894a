/*
 * Changes the state and parameter of instructions in the data alone, with no screen or keyboard.
 * After StepState has asked for a number, the typed text goes through ParamDigits and its result
 * to StoreParam, which relies on getting digits only. ParamSize has two meanings here: the value
 * of a Number, but the width of a Chrs entry, which must survive clearing.
 */
#include "korvan/menu_state.h"

#include <algorithm>

#include "toolkit/strings.h"

namespace korvan {

namespace {

using printerdata::EntryState;
using printerdata::ParamKind;

constexpr std::size_t ParamTextMax = 4;

} // namespace

ParamAsk StepState(printerdata::Instruction& entry) {
    switch (entry.State) {
    case EntryState::Silent:
        // Set before the parameter is known, so the entry is On even if the user then gives
        // nothing.
        entry.State = EntryState::On;
        switch (entry.Kind) {
        case ParamKind::TakesFromKbd:
            return ParamAsk::CodeString;
        case ParamKind::Number:
        case ParamKind::Chrs:
            return ParamAsk::Number;
        default:
            return ParamAsk::None;
        }
    case EntryState::On:
        switch (entry.Kind) {
        case ParamKind::Number:
            entry.State = EntryState::Off;
            entry.ParamSize = 0;
            break;
        case ParamKind::Chrs:
            entry.State = EntryState::Off;
            // A size of 3 gives "000"; the size itself stays for the next input.
            entry.ParamText.assign(entry.ParamSize, '0');
            break;
        case ParamKind::TakesFromKbd:
            // Codes typed by the user have no Off step, whatever OffCodes holds.
            entry.State = EntryState::Silent;
            break;
        default:
            entry.State = entry.OffCodes.empty() ? EntryState::Silent : EntryState::Off;
        }
        return ParamAsk::None;
    default:
        entry.State = EntryState::Silent;
        return ParamAsk::None;
    }
}

void ClearEntries(printerdata::PrinterData& data,
                  const std::function<void(int row, int cat)>& changed) {
    for (int cat = data.FirstCategory; cat <= data.LastCategory; ++cat) {
        for (int row = 1; row <= data.CategoryNo(cat).Count; ++row) {
            printerdata::Instruction& entry = data.Item(row, cat);
            if (entry.State == EntryState::Silent) continue;
            entry.State = EntryState::Silent;
            if (entry.Kind == ParamKind::Number) entry.ParamSize = 0;
            if (entry.Kind == ParamKind::Chrs) entry.ParamText.clear();
            // Called after the entry is fully cleared, so a callback that draws it shows the new
            // state.
            if (changed) changed(row, cat);
        }
    }
}

std::optional<std::string> ParamDigits(std::string_view typed) {
    // The cut comes before the trim, so leading blanks use up places: two blanks and "123" give
    // "12".
    std::string digits = toolkit::TrimSet(toolkit::CutTo(typed, ParamTextMax));
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return digits;
}

void StoreParam(printerdata::Instruction& entry, std::string_view digits) {
    if (entry.Kind == ParamKind::Number) {
        unsigned value = 0;
        // Reducing at each digit keeps the value small for any length: "300" goes 3, 30, 44.
        for (char c : digits)
            value = (value * 10 + static_cast<unsigned>(c - '0')) % 256;
        entry.ParamSize = static_cast<std::uint8_t>(value);
        return;
    }
    // Padding only up to the 4 characters the text holds: a larger size would never be reached.
    std::string text(toolkit::CutTo(digits, ParamTextMax));
    const std::size_t width = std::min<std::size_t>(entry.ParamSize, ParamTextMax);
    // Size 3 turns "7" into "007", size 6 into "0007". Text already as long as the width is kept
    // as it is.
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    entry.ParamText = text;
}

} // namespace korvan
