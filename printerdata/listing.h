// The data listing KORVAN.LST: the loaded printer data as the program understood it, with every
// code written back in the notation, and warnings where two instructions share a key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "printerdata/data_error.h"
#include "printerdata/printer_data.h"

namespace printerdata {

inline constexpr std::string_view ListingFileName = "KORVAN.LST";

// The whole listing of data (lines ending in CR LF) in the data's notation: the title, the
// notation lines, each loaded category with its entries and their duplicate-key warnings, and
// the closing warning when there was any.
std::string ListingText(const PrinterData& data);

// A subhead's name centred in 18 characters, as the listing and the menu show it.
std::string CentredSubhead(std::string_view name);

// Writes ListingText(data) to KORVAN.LST in the current directory (replacing it) and sets
// program.ListingFiled. When the file cannot be created or written: in menu mode the menu is
// drawn into the screen buffer again (program.RedrawMenu), the blank width becomes 78, and the
// error "Can't write " + the full DOS path of KORVAN.LST comes back.
[[nodiscard]] std::optional<DataError> WriteListing(const PrinterData& data);

// How the listing is filed before an error; the loader's default is WriteListing.
using ListingWriter = std::optional<DataError> (*)(const PrinterData& data);

// For an error that wants the listing first (ListingGoesFirst): files it with writer and gives
// back error, or the listing's own error when that failed. Other errors come back unchanged.
DataError FileListingBefore(const PrinterData& data, DataError error,
                            ListingWriter writer = WriteListing);

} // namespace printerdata
