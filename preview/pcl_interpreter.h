// HP PCL 5, the text part: page size, orientation and margins, line spacing, the font's pitch,
// height, style, weight and typeface, underline and cursor moves. Raster graphics and other
// data-carrying commands are skipped by their byte counts (raster and filled rectangles shown as
// grey bands). Bytes come in blocks of any size; a sequence may be split between blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "preview/page_model.h"
#include "preview/print_head.h"
#include "preview/unknown_codes.h"

namespace preview {

struct PclFormat {
    int pageSize = 2; // Letter
    bool landscape = false;
    double pageWidth = 6120, pageLength = 7920; // of the sheet as it lies, decipoints
    double logicalLeft = 180;                   // the logical page's left edge on the sheet
    double topMargin = 360, vmi = 120;
    int textLength = 60;                        // lines
    double leftMargin = 0, rightMargin = 5760;  // from the logical page's left edge
};

struct PclFont {
    double pitch = 10, hmi = 72;
    double heightPoints = 12;
    bool italic = false, bold = false, proportional = false, underline = false;
    int typeface = 3; // Courier
};

struct PclPrinter {
    PrintHead head;
    UnknownCodes unknown;
    PclFormat format;
    PclFont font;
    bool wrap = false;
    int lineTermination = 0;
    std::vector<std::pair<double, double>> pushed; // cursor places kept by ESC &f0S

    // Raster graphics in progress: one grey band for the whole picture.
    double rasterDpi = 75, rasterSourceWidth = 0;
    bool rasterOn = false;
    GreyBand raster;
    double rectangleWidth = 0, rectangleHeight = 0;

    // The sequence being read.
    enum class Mode { Text, Escape, Group, Value, Data, Transparent, Graphics } mode = Mode::Text;
    char parameterized = 0, group = 0;
    std::string value;     // sign, digits and point of the value being read
    std::string sequence;  // the bytes of the sequence so far, for the unknown list
    bool sequenceEnded = false; // the data that follows ends the sequence
    std::uint64_t dataLeft = 0;
    std::uint64_t offset = 0, seqOffset = 0;
};

void StartPcl(PclPrinter& printer, PageSink sink);
void FeedPcl(PclPrinter& printer, const std::uint8_t* data, std::size_t count);
void FinishPcl(PclPrinter& printer);

} // namespace preview
