// The errors of the printer-data routines. None of them is survivable: the program ends with the
// message (Korvan through FatalError, Dobbrin through its own stop), but the routines only report.
#pragma once

#include <cstdint>
#include <string>

namespace printerdata {

enum class DataFault : std::uint8_t {
    TooManyCategories, // "Too many categories.  "..."is the 4th."
    NoCategories,      // "No Categories in "..." or data found before 1st category"
    TooManyEntries,    // "Category #"..." has too many data"
    NoData,            // "You have no data"
    CodesTooLong,      // "Instructions for "..." too long"
    OversizeNumber,    // "Oversize number ("...") for "...
    BungledNumber,     // "Bungled number in "...
    ListingUnwritable, // "Can't write " + the path of KORVAN.LST
    Unreadable,        // "Can't read " + the data file: found, but it cannot be opened or read
};

struct DataError {
    DataFault fault = DataFault::NoData;
    std::string message; // the one-line message, without "Error: "
};

// True for the faults before which the data loaded so far is filed in KORVAN.LST.
constexpr bool ListingGoesFirst(DataFault fault) {
    return fault == DataFault::TooManyCategories || fault == DataFault::NoCategories ||
           fault == DataFault::TooManyEntries || fault == DataFault::OversizeNumber;
}

} // namespace printerdata
