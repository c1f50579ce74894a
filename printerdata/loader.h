// The loader of printer-data files. It reports every error by result and never ends the
// program: Korvan hands the error to FatalError, Dobbrin to its own stop.
#pragma once

#include <optional>
#include <string_view>

#include "printerdata/data_error.h"
#include "printerdata/data_lines.h"
#include "printerdata/listing.h"
#include "printerdata/printer_data.h"

namespace printerdata {

// Reads the named printer-data file into data, which the caller has cleared (ClearPrinterData):
// the title line (printer name and notation options), then category, instruction and subhead
// lines. Extends program.Banner with "for " + printer name + " " and makes program.TitleLine of
// it. In menu mode (program.MenuMode with program.Screen) "Getting printer data" and the title
// line go into the screen buffer, which is shown once the file has been read.
// Before the errors that want it (ListingGoesFirst) the data loaded so far is filed with
// writer (KORVAN.LST by default; null files nothing). A file that cannot be opened or read gives
// the error Unreadable, "Can't read " + dataFileName; data read from it before a failed read
// stays loaded.
[[nodiscard]] std::optional<DataError> LoadPrinterData(PrinterData& data,
                                                       std::string_view dataFileName,
                                                       ListingWriter writer = WriteListing);

// The same over any source of bytes (memory in tests and the fuzzer); dataFileName only names
// the file in messages.
[[nodiscard]] std::optional<DataError> LoadPrinterDataFrom(PrinterData& data, DataSource source,
                                                           std::string_view dataFileName,
                                                           ListingWriter writer = WriteListing);

} // namespace printerdata
