// Wendimar's options, running totals and the flags of properties found in at least one file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace wendimar {

// Margins are kept as DOS did: 255 stands for "no line with text".
inline constexpr std::uint64_t NoMargin = 255;

// One form-fed page, recorded for the page list (/V, /C) or because it was over-size.
struct PageRecord {
    std::uint64_t PageNumber = 0;
    std::uint64_t Lines = 0; // lines on the page before any splitting
    std::uint64_t Width = 0;
    std::uint64_t Margin = NoMargin;
};

// Counts are 64-bit so that nothing wraps; the report's field widths stay as they are.
struct RunState {
    std::uint64_t LinesPerPage = 66;  // (/Lnn)
    std::uint64_t TabWidth = 8;       // (/Tnn)
    bool Verbose = false;             // (/V, /C) record every form-fed page
    bool Compact = false;             // (/C)
    bool ToPrinter = false;           // (/P)
    bool ToReportFile = false;        // (/F, /F:name)
    std::string ReportFileName = "WENDIMAR.LST";
    std::size_t BlockSize = 32767;    // bytes read per block

    std::uint64_t FilesCounted = 0;   // files that failed to open included
    std::uint64_t TotalLines = 0;
    std::uint64_t TotalChars = 0;
    std::uint64_t LongestPageOverall = 0;
    bool AnyOverSize = false;
    bool AnyRagged = false;
    bool AnyCutOff = false;
    bool AnyHiBits = false;
    bool AnyCtrlZ = false;
    bool LineUnfinished = false;      // text since the last line feed or form feed of the file
};

} // namespace wendimar
