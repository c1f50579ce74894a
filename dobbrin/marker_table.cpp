/*
 * Turns the loaded printer data into a direct lookup by key pair, so that finding a marker's
 * instruction takes one array read.
 */
#include "dobbrin/marker_table.h"

namespace dobbrin {

MarkerTable BuildMarkerTable(const printerdata::PrinterData& data) {
    MarkerTable table;
    // Index 0 must be taken first: ByKey starts zeroed, so an unknown key lands here and keeps its
    // marker.
    table.Entries.push_back(nullptr);
    table.KeepsMarker.push_back(true);
    for (int c = data.FirstCategory; c <= data.LastCategory; ++c) {
        for (int r = 1; r <= data.CategoryNo(c).Count; ++r) {
            const printerdata::Instruction& entry = data.Item(r, c);
            // A key of one character (a line such as "=...") can never match a marker.
            if (entry.Key.size() != 2) continue;
            // Key "AB" gives 0x41 << 8 | 0x42 = 0x4142.
            const unsigned index = static_cast<std::uint8_t>(entry.Key[0]) << 8 |
                                   static_cast<std::uint8_t>(entry.Key[1]);
            if (table.ByKey[index] != 0) continue;
            table.ByKey[index] = static_cast<std::uint8_t>(table.Entries.size());
            table.Entries.push_back(&entry);
            table.KeepsMarker.push_back(printerdata::IsSubhead(entry) ||
                                        entry.Kind == printerdata::ParamKind::TakesFromKbd);
        }
    }
    return table;
}

} // namespace dobbrin
