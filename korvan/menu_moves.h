// Where the instruction menu's selection bar goes: the move keys over the four columns, with
// subheads passed over, and the entry that two typed letters select.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "printerdata/printer_data.h"

namespace korvan {

// A place of the bar: category (column) and entry row, both from 1.
struct MenuPlace {
    int cat = 1;
    int row = 1;
    bool operator==(const MenuPlace&) const = default;
};

struct MoveOutcome {
    MenuPlace place;
    bool beep = false; // the move could not be made (fully): the error beep
};

// The next entry in menu order: down one row, or row 1 of the next category after a category's
// last entry (after LastCategory comes FirstCategory).
MenuPlace NextItem(const printerdata::PrinterData& data, MenuPlace at);

// True for the key codes that move the bar: Up, PgUp, Home, Down, PgDn, End, Right, Ctrl+Right,
// Left, Ctrl+Left.
bool IsMoveKey(std::uint8_t code);

// The bar's move for a move key. A bar on a subhead moves by Down (for the downward keys Down,
// PgDn, End, Right, Ctrl+Right) or Up (for the others), except at the menu's last or first
// entry, where it stays with a beep. A move that cannot be made beeps. A bar that lands on a
// subhead goes on by Down or Up, as the move went, and stays with a beep at either end.
MoveOutcome MoveBar(const printerdata::PrinterData& data, MenuPlace at, std::uint8_t code);

// The first instruction in menu order whose Key is key; subheads are never selected.
std::optional<MenuPlace> FindByKey(const printerdata::PrinterData& data, std::string_view key);

} // namespace korvan
