// The page-splitting engine: reads the open text reader piece by piece, finds where the pages
// end, puts the margins in, reverses headers and footers on even pages (all pages with /A), ends
// every page with a form feed (or pads a self-paged page to its length) and hands each finished
// page to its output with one write. It never touches the screen or ends the program itself:
// what it needs from outside comes through SplitHooks, and how it ended is its result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tarnwick/byte_buffer.h"
#include "tarnwick/options.h"
#include "tarnwick/split_settings.h"

namespace tarnwick {

// The largest piece taken from the reader; a longer line is joined from its pieces once.
inline constexpr std::uint16_t PieceMax = 250;
// The page buffer's first size; a longer page makes it grow.
inline constexpr std::size_t PageBufferSize = 13700;

enum class PagingMode { Undecided, ByFormFeeds, ByLineCount };

struct SplitHooks {
    void* context = nullptr;
    // Writes one page to output 1 (odd, or the only one with NoSplit) or 2 (even); false when
    // the output did not take every byte.
    bool (*writePage)(void* context, int output, const std::uint8_t* bytes,
                      std::size_t count) = nullptr;
    // After every page: which count went up (1 odd, 2 even), its value, the status message.
    void (*pageDone)(void* context, int output, int count, const std::string& status) = nullptr;
    // Asked between pieces now and then: true ends the run with "You said stop.".
    bool (*stopRequested)(void* context) = nullptr;
};

enum class SplitEnd { Done, Stopped, Failed };

struct SplitResult {
    SplitEnd end = SplitEnd::Done;
    ClosingLines lines;         // the closing lines when stopped or failed
    bool builtInMargin = false; // reversing, and every line began with a blank or a tab
    int pageCounts[2] = {0, 0}; // odd and even pages written (all in [0] with NoSplit)
    std::string status;         // the last status message
};

// The page buffer the run builds its pages in: taken at start-up, so that a program without
// room for it stops before asking anything.
ByteBuffer& PageBuffer();

// Runs the split of the text the reader has open (toolkit::OpenTextBuffer/OpenTextSource) with
// settings s. An empty input (nothing open) gives no pages.
SplitResult SplitText(const SplitSettings& s, const SplitHooks& hooks, bool inputOpen);

} // namespace tarnwick
