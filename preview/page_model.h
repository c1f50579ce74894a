// The pages a printer makes of its bytes: runs of text with their place and look, grey bands
// where graphics were sent, and the codes each page used. Positions are in decipoints (1/720
// inch) from the top left corner of the sheet; a run's y is its baseline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace preview {

inline constexpr double Decipoints = 720.0; // per inch

// How the characters of a run look. Pitch is the font's own characters per inch; wide doubles
// each character's cell, so a cell is Decipoints / cpi (times two when wide).
struct TextStyle {
    double cpi = 10.0;
    double heightPoints = 12.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool doubleStrike = false;
    bool wide = false;
    bool proportional = false;
    int typeface = 0;
    bool operator==(const TextStyle&) const = default;
};

// Characters printed side by side in one style, each in a cell of cellWidth decipoints.
struct TextRun {
    double x = 0, y = 0;
    double cellWidth = 72;
    TextStyle style;
    std::string text;    // UTF-8
    std::size_t chars = 0; // characters in text
    double Right() const { return x + cellWidth * static_cast<double>(chars); }
};

// A stretch of bit-image or raster data: shown as a grey band since its dots are not drawn.
struct GreyBand {
    double x = 0, y = 0, width = 0, height = 0; // y is the band's top
};

struct Page {
    int number = 1;
    double widthInches = 8.5, heightInches = 11.0; // the printer's page (PCL sizes, ESC/P length)
    bool landscape = false;
    double originX = 180; // the printer's column 0 on the sheet
    std::vector<TextRun> runs;
    std::vector<GreyBand> bands;
    std::vector<double> lineYs;     // the baseline of every line the head stood on, in order
    std::vector<std::string> codes; // names of the codes used on this page, first use first
    std::size_t droppedRuns = 0;    // overprinted runs past the page's limit, not kept
};

// Where finished pages go, one at a time, so that no more than one page is ever held.
struct PageSink {
    void* context = nullptr;
    void (*takePage)(void* context, Page&& page) = nullptr;
};

// A page holds at most this many runs (text printed over and over on one line) and line places.
inline constexpr std::size_t MaxRunsPerPage = 200000;
inline constexpr std::size_t MaxLinesPerPage = 100000;

} // namespace preview
