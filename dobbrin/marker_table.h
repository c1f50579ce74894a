// The instructions a marker's key can name, looked up by the two key characters: for each key the
// first instruction that has it, in the order categories and rows are visited.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "printerdata/printer_data.h"

namespace dobbrin {

struct MarkerTable {
    std::vector<const printerdata::Instruction*> Entries; // index 0 is "no instruction"
    // Per entry: a marker naming it stays as it is (none, a subhead, or codes from the
    // keyboard, which nothing defined can replace). Worked out once, not at every marker.
    std::vector<bool> KeepsMarker;
    std::array<std::uint8_t, 65536> ByKey{}; // key pair -> index into Entries
};

// Visits categories FirstCategory to LastCategory and rows 1 to Count; the first entry with a
// key wins. data must outlive the table.
MarkerTable BuildMarkerTable(const printerdata::PrinterData& data);

// The index into Entries of the first instruction (or subhead) whose Key is the two
// characters, upper-cased; 0 when none has it.
inline std::uint8_t EntryIndex(const MarkerTable& table, char first, char second) {
    auto upper = [](char c) {
        const auto u = static_cast<std::uint8_t>(c);
        return static_cast<unsigned>(u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u);
    };
    return table.ByKey[upper(first) << 8 | upper(second)];
}

// The first instruction (or subhead) whose Key is the two characters, upper-cased; null when
// none has it.
inline const printerdata::Instruction* FindInstruction(const MarkerTable& table, char first,
                                                       char second) {
    return table.Entries[EntryIndex(table, first, second)];
}

} // namespace dobbrin
