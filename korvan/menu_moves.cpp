/*
 * Works out where the bar goes, without drawing or changing any data; the caller keeps the
 * returned place and moves the bar on screen. MoveBar turns a key into one TableMove and then
 * repeats single steps up or down while the bar is on a subhead. The place passed in must be an
 * existing entry, because it is looked up at once. Plain Up and Down wrap around the menu, but the
 * passing over of subheads stops at its ends.
 */
#include "korvan/menu_moves.h"

#include <algorithm>

#include "toolkit/keys.h"

namespace korvan {

namespace {

using printerdata::PrinterData;

int CountOf(const PrinterData& data, int cat) {
    return data.CategoryNo(cat).Count;
}

// The categories with entries, in turn; a category without any (which loading leaves only
// outside FirstCategory..LastCategory) is passed over.
int NextCategory(const PrinterData& data, int cat) {
    // The count limits the search, so it ends even if no category has entries. With categories 1
    // to 4 in use, 4 leads to 1.
    for (int n = 0; n < printerdata::MaxCategories; ++n) {
        cat = cat >= data.LastCategory ? data.FirstCategory : cat + 1;
        if (CountOf(data, cat) > 0) break;
    }
    return cat;
}
int PreviousCategory(const PrinterData& data, int cat) {
    for (int n = 0; n < printerdata::MaxCategories; ++n) {
        cat = cat <= data.FirstCategory ? data.LastCategory : cat - 1;
        if (CountOf(data, cat) > 0) break;
    }
    return cat;
}

// The direction also decides which way subheads are passed over and which end of the menu stops
// the bar.
bool IsDownward(std::uint8_t code) {
    return code == toolkit::KeyDown || code == toolkit::KeyPgDn || code == toolkit::KeyEnd ||
           code == toolkit::KeyRight || code == toolkit::KeyCtrlRight;
}

bool AtLastEntry(const PrinterData& data, MenuPlace at) {
    return at.cat == data.LastCategory && at.row >= CountOf(data, at.cat);
}
bool AtFirstEntry(const PrinterData& data, MenuPlace at) {
    return at.cat == data.FirstCategory && at.row == 1;
}
bool AtEnd(const PrinterData& data, MenuPlace at, bool downward) {
    return downward ? AtLastEntry(data, at) : AtFirstEntry(data, at);
}

bool OnSubhead(const PrinterData& data, MenuPlace at) {
    return printerdata::IsSubhead(data.Item(at.row, at.cat));
}

// A row in another category, as Right and Left keep it: the same row, or its last one.
MenuPlace InCategory(const PrinterData& data, int cat, int row) {
    // Row 12 taken into a category of 9 entries becomes 9, and moving back keeps 9, since the
    // earlier row is not remembered. The lower limit gives row 1 even for a count of 0.
    return {cat, std::max(1, std::min(row, CountOf(data, cat)))};
}

// One move of the key table; beep when it cannot be made.
MoveOutcome TableMove(const PrinterData& data, MenuPlace at, std::uint8_t code) {
    const int count = CountOf(data, at.cat);
    // The answer for a move that cannot be made; the other results leave beep at its default,
    // false.
    const MoveOutcome stay{at, true};
    switch (code) {
    case toolkit::KeyUp:
        // From row 1 Up goes to the last entry of the previous category, and from the menu's first
        // entry round to its last, so it does not beep here.
        if (at.row > 1) return {{at.cat, at.row - 1}};
        {
            const int cat = PreviousCategory(data, at.cat);
            return {{cat, std::max(1, CountOf(data, cat))}};
        }
    case toolkit::KeyPgUp:
        return at.row == 1 ? stay : MoveOutcome{{at.cat, 1}};
    case toolkit::KeyHome:
        return AtFirstEntry(data, at) ? stay : MoveOutcome{{data.FirstCategory, 1}};
    case toolkit::KeyDown:
        return {NextItem(data, at)};
    case toolkit::KeyPgDn:
        return at.row >= count ? stay : MoveOutcome{{at.cat, count}};
    case toolkit::KeyEnd:
        return AtLastEntry(data, at)
                   ? stay
                   : MoveOutcome{{data.LastCategory, CountOf(data, data.LastCategory)}};
    case toolkit::KeyRight:
        // With a single category the move would end where it began, so it beeps instead.
        if (data.FirstCategory == data.LastCategory) return stay;
        return {InCategory(data, NextCategory(data, at.cat), at.row)};
    case toolkit::KeyCtrlRight:
        if (at.cat == data.LastCategory) return stay;
        return {InCategory(data, data.LastCategory, at.row)};
    case toolkit::KeyLeft:
        if (data.FirstCategory == data.LastCategory) return stay;
        return {InCategory(data, PreviousCategory(data, at.cat), at.row)};
    case toolkit::KeyCtrlLeft:
        if (at.cat == data.FirstCategory) return stay;
        return {InCategory(data, data.FirstCategory, at.row)};
    default:
        return stay;
    }
}

} // namespace

MenuPlace NextItem(const PrinterData& data, MenuPlace at) {
    if (at.row < CountOf(data, at.cat)) return {at.cat, at.row + 1};
    return {NextCategory(data, at.cat), 1};
}

// Each key accepted here needs its case in TableMove, or it only gives the beep.
bool IsMoveKey(std::uint8_t code) {
    switch (code) {
    case toolkit::KeyUp:
    case toolkit::KeyPgUp:
    case toolkit::KeyHome:
    case toolkit::KeyDown:
    case toolkit::KeyPgDn:
    case toolkit::KeyEnd:
    case toolkit::KeyRight:
    case toolkit::KeyCtrlRight:
    case toolkit::KeyLeft:
    case toolkit::KeyCtrlLeft:
        return true;
    default:
        return false;
    }
}

MoveOutcome MoveBar(const PrinterData& data, MenuPlace at, std::uint8_t code) {
    const bool downward = IsDownward(code);
    const std::uint8_t step = downward ? toolkit::KeyDown : toolkit::KeyUp;
    // The bar can rest on a subhead after a move that ended at the menu's end. From there any key
    // counts as one step, and the test for the end keeps that step from wrapping.
    if (OnSubhead(data, at)) {
        if (AtEnd(data, at, downward)) return {at, true};
        code = step;
    }
    MoveOutcome moved = TableMove(data, at, code);
    if (moved.beep) return moved;
    // Every step goes one entry on in menu order and stops at the menu's end, so this ends.
    while (OnSubhead(data, moved.place)) {
        // Tested before stepping, as Up and Down would wrap and could go round forever. PgUp to a
        // subhead in row 1 of the first category stays there with a beep; in a later category it
        // goes on to the last entry of the one before.
        if (AtEnd(data, moved.place, downward)) return {moved.place, true};
        moved = TableMove(data, moved.place, step);
    }
    return moved;
}

// The comparison is exact, so the caller must pass the letters in the same case as Key. If two
// entries share a Key, the later one cannot be reached this way.
std::optional<MenuPlace> FindByKey(const PrinterData& data, std::string_view key) {
    for (int cat = data.FirstCategory; cat <= data.LastCategory; ++cat) {
        for (int row = 1; row <= CountOf(data, cat); ++row) {
            const printerdata::Instruction& entry = data.Item(row, cat);
            if (!printerdata::IsSubhead(entry) && entry.Key == key) return MenuPlace{cat, row};
        }
    }
    return std::nullopt;
}

} // namespace korvan
