// Shared helpers of the printer-data tests: loading a data file held in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "printerdata/loader.h"
#include "printerdata/printer_data.h"
#include "printerdata/program_state.h"

namespace printerdata_test {

// Clears data and loads bytes as the file TEST.DAT, filing listings with writer (none by
// default); the program's banner starts empty each time.
inline std::optional<printerdata::DataError>
LoadBytes(printerdata::PrinterData& data, std::string_view bytes,
          printerdata::ListingWriter writer = nullptr) {
    printerdata::program.Banner.clear();
    printerdata::program.TitleLine.clear();
    printerdata::ClearPrinterData(data);
    data.HexMode = data.CharMode = false;
    printerdata::MemoryBytes memory{bytes};
    return printerdata::LoadPrinterDataFrom(data, printerdata::MemorySource(memory), "TEST.DAT",
                                            writer);
}

} // namespace printerdata_test
