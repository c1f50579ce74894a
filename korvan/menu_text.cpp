/*
 * Builds the text and picks the attribute of an entry, and turns code bytes into editable text;
 * drawing is left to the callers. ItemText pads the name to 14 columns and adds a state of 4,
 * blank when Silent, so that redrawing an entry overwrites its former state.
 */
#include "korvan/menu_text.h"

#include "printerdata/listing.h"
#include "toolkit/colour_block.h"
#include "toolkit/strings.h"

namespace korvan {

namespace {

using printerdata::EntryState;
using printerdata::ParamKind;

constexpr std::size_t NamePart = 14, StatePart = 4;
constexpr std::string_view ShownEsc = "<Esc>";

std::string StateText(const printerdata::Instruction& entry) {
    switch (entry.State) {
    case EntryState::On:
        switch (entry.Kind) {
        case ParamKind::Chrs: {
            std::string text(toolkit::CutTo(entry.ParamText, StatePart));
            // Right-aligned, "7" becoming three blanks and "7". The cut above keeps the
            // subtraction from going below zero.
            text.insert(0, StatePart - text.size(), ' ');
            return text;
        }
        case ParamKind::Number:
            return toolkit::NumText(entry.ParamSize, static_cast<int>(StatePart));
        default:
            return " On ";
        }
    case EntryState::Off:
        return " Off";
    default:
        return std::string(StatePart, ' ');
    }
}

} // namespace

std::string CentreIn18(std::string_view name) {
    return printerdata::CentredSubhead(name);
}

std::string ItemText(const printerdata::Instruction& entry) {
    if (printerdata::IsSubhead(entry)) return CentreIn18(entry.Name);
    std::string text(entry.Name);
    toolkit::PadTo(text, NamePart);
    return text + StateText(entry);
}

std::uint8_t ItemAttr(const printerdata::Instruction& entry) {
    return entry.State == EntryState::Silent ? toolkit::PlainAttr() : toolkit::EmphasizedAttr();
}

std::string ShowCodes(std::string_view codes, printerdata::Notation notation) {
    std::string shown;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // In character mode the codes follow each other without commas.
        if (i > 0 && !notation.CharMode) shown += ',';
        printerdata::ShowCodeByte(static_cast<std::uint8_t>(codes[i]), shown, notation);
    }
    // Escape is byte 27, hex 1B, and is shown as that number instead of by name.
    const std::string_view number = notation.HexMode ? "\\1B" : "\\027";
    for (std::size_t at = shown.find(ShownEsc); at != std::string::npos;
         at = shown.find(ShownEsc, at + number.size()))
        shown.replace(at, ShownEsc.size(), number);
    // Cut only after the replacements: they shorten the text, and an earlier cut could split an
    // "<Esc>" so that it was no longer found.
    return std::string(toolkit::CutTo(shown, ShownCodesMax));
}

} // namespace korvan
