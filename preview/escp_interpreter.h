// Epson ESC/P, the command set the 9-pin and 24-pin printers share: text, its look, margins,
// tabs, line spacing and page length; bit images are skipped by their byte counts and shown as
// grey bands. Bytes come in blocks of any size; a sequence may be split between blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "preview/page_model.h"
#include "preview/print_head.h"
#include "preview/unknown_codes.h"

namespace preview {

struct EscpSettings {
    double pitchCpi = 10;    // pica, elite or 15 cpi
    bool condensed = false;  // SI
    bool wideLine = false;   // SO: double width until the line ends
    bool wide = false;       // ESC W
    double lineSpacing = 120; // decipoints
    double pageLength = 7920; // 11 inches
    double bottomMargin = 0; // skip over perforation
    double leftMargin = 0, rightMargin = 5760; // from the printable edge: 80 columns of pica
    int nation = 0;
    std::vector<double> tabs;          // set horizontal tab stops; empty means every 8 columns
    std::vector<double> verticalTabs;  // line tops
};

struct EscpPrinter {
    PrintHead head;
    UnknownCodes unknown;
    EscpSettings settings;
    double lineTop = 0; // the top of the current line, from the top of form

    // The sequence being read.
    enum class Mode { Text, Escape, Arguments, TabList, SkipData, Unknown } mode = Mode::Text;
    std::uint8_t command = 0;
    bool extended = false; // ESC ( c nL nH: the data follows the count
    std::uint8_t args[4] = {};
    int needed = 0, have = 0;
    std::uint64_t skipLeft = 0;
    std::uint64_t offset = 0;    // of the next byte
    std::uint64_t seqOffset = 0; // of the ESC of the sequence being read
    std::string tabBytes;
};

// Where the printer's printable edge lies on the sheet.
inline constexpr double EscpLeftEdge = 180; // a quarter inch

void StartEscp(EscpPrinter& printer, PageSink sink);
void FeedEscp(EscpPrinter& printer, const std::uint8_t* data, std::size_t count);
// The end of the input: a sequence cut short is listed as unknown, the last page handed over.
void FinishEscp(EscpPrinter& printer);

} // namespace preview
