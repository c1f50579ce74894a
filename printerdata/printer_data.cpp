/*
 * Holds the program's one PrinterData, resets such data for loading, and works on single entries
 * and code strings.
 */
#include "printerdata/printer_data.h"

#include <algorithm>

namespace printerdata {

PrinterData printerData;

void ClearPrinterData(PrinterData& data) {
    for (Category& category : data.Categories)
        category = Category{};
    for (auto& row : data.Items)
        for (Instruction& entry : row)
            entry = Instruction{};
    data.LoadedCategories = 0;
}

bool IsSubhead(const Instruction& entry) {
    return entry.Key == SubheadKey;
}

std::string InsertParameter(std::string_view codes, std::uint8_t pos, std::string_view param) {
    // Limits the position because substr throws when it starts past the end: pos 255 with 2 code
    // bytes gives 2.
    const std::size_t at = std::min<std::size_t>(pos, codes.size());
    std::string sent;
    sent.reserve(codes.size() + param.size());
    sent.append(codes.substr(0, at)).append(param).append(codes.substr(at));
    return sent;
}

} // namespace printerdata
