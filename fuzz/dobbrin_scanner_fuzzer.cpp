// Dobbrin's marker scanner over arbitrary text in block sizes chosen by the input. Input: one
// byte that seeds the block sizes, then the text. The output must not depend on where the
// blocks end, and text without a backslash must come through unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dobbrin/marker_scanner.h"
#include "dobbrin/marker_table.h"
#include "printerdata/loader.h"

namespace {

// Every kind of entry: on and off codes, a number, short and long character parameters, a
// subhead, codes typed in the menu, the initialisation signal, a key shared by two entries.
constexpr std::string_view FixtureData = "Fuzz $C\r\n"
                                         "Fonts\r\n"
                                         "Bold=\\027E \\027F\r\n"
                                         "Left margin=\\027l#\r\n"
                                         "Name=\\027$003A\r\n"
                                         "Huge=\\027$255\r\n"
                                         "None=\\027$000\r\n"
                                         "@Sub\r\n"
                                         "Kbd=\\000\\000\\000\\000\r\n"
                                         "Init=\\000\\000\\000\r\n"
                                         "Bottom=x\r\n"
                                         "X=5\r\n";

const dobbrin::MarkerTable& Table() {
    static printerdata::PrinterData data;
    static const dobbrin::MarkerTable table = [] {
        printerdata::ClearPrinterData(data);
        printerdata::MemoryBytes memory{FixtureData};
        if (printerdata::LoadPrinterDataFrom(data, printerdata::MemorySource(memory), "FUZZ.DAT",
                                             nullptr))
            std::abort();
        return dobbrin::BuildMarkerTable(data);
    }();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::uint32_t state = data[0] * 2654435761u + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const dobbrin::MarkerTable& table = Table();

    const std::string whole = dobbrin::ScanText(table, text);
    if (text.find('\\') == std::string_view::npos && whole != text) std::abort();

    // Each block copied out on its own, so reading past its end is caught.
    std::string pieces;
    dobbrin::MarkerScanner scanner{&table, {}};
    for (std::size_t at = 0; at < text.size();) {
        state = state * 1103515245u + 12345u;
        const std::size_t length = std::min<std::size_t>(1 + (state >> 16) % 300, text.size() - at);
        const std::string block(text.substr(at, length));
        dobbrin::ScanBlock(scanner, block, dobbrin::StringSink(pieces));
        at += length;
    }
    dobbrin::FinishScan(scanner, dobbrin::StringSink(pieces));
    if (pieces != whole) std::abort();
    return 0;
}
