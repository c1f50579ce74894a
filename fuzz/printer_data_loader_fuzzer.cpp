// The printer-data loader over arbitrary file bytes, from memory. Whatever the bytes, loading
// ends in success or in one of its errors with a message, and the data stays within its limits:
// at most 4 categories of at most 17 entries, names of 12 characters, code strings of 40 bytes.
// The listing a fatal error would file is built (not written) from the data loaded so far, and
// once more after loading, in every notation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "printerdata/listing.h"
#include "printerdata/loader.h"
#include "printerdata/program_state.h"

using namespace printerdata;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckLimits(const PrinterData& data) {
    Check(data.LoadedCategories <= MaxCategories);
    Check(data.PrinterName.size() <= PrinterNameMax || data.PrinterName == UnnamedPrinter);
    for (int c = 1; c <= MaxCategories; ++c) {
        const Category& category = data.CategoryNo(c);
        Check(category.Count <= MaxEntries && category.Name.size() <= NameMax);
        for (int r = 1; r <= MaxEntries; ++r) {
            const Instruction& entry = data.Item(r, c);
            Check(entry.Name.size() <= NameMax && entry.Key.size() <= 2);
            Check(entry.OnCodes.size() <= CodesMax && entry.OffCodes.size() <= CodesMax);
            if (r > category.Count) Check(entry.Key.empty() && entry.OnCodes.empty());
        }
    }
}

std::optional<DataError> BuildListing(const PrinterData& data) {
    CheckLimits(data);
    Check(!ListingText(data).empty());
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static PrinterData data;
    program = ProgramState{};
    ClearPrinterData(data);
    data.HexMode = data.CharMode = false;
    MemoryBytes memory{std::string_view(reinterpret_cast<const char*>(bytes), size)};
    const std::optional<DataError> error =
        LoadPrinterDataFrom(data, MemorySource(memory), "FUZZ.DAT", BuildListing);
    if (error) Check(!error->message.empty());
    CheckLimits(data);
    Check(program.Banner.size() <= 80);
    if (!error) Check(data.FirstCategory <= data.LastCategory);
    for (int n = 0; n < 4; ++n) {
        data.HexMode = (n & 1) != 0;
        data.CharMode = (n & 2) != 0;
        Check(!ListingText(data).empty());
    }
    return 0;
}
