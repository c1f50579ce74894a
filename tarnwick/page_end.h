// How a finished page is closed: its trailing blank lines, the footer lines taken off its end,
// reversed and put back, and its form feed or self-paged padding.
#pragma once

#include <cstddef>
#include <optional>

#include "tarnwick/byte_buffer.h"
#include "tarnwick/options.h"

namespace tarnwick {

// Removes trailing TAB, LF, FF, CR, SUB and blanks from the page; gives the line feeds removed.
std::size_t StripPageEnd(ByteBuffer& page);

// The length of the page's last line: the bytes after the last CR LF, or all of them.
std::size_t LastLineLength(const ByteBuffer& page, std::size_t end);

struct FooterReversal {
    std::size_t lines;   // at most this many footer lines, from the bottom up
    std::size_t width;   // the header width
    std::size_t divider; // blanks that separate segments
    std::size_t margin;  // the page's margin, taken off before and put back after
};

// Takes the footer lines off the (stripped) page's end, reverses each and puts them back in
// their order, each with CR LF. A line shorter than 2 characters ends the footer. The closing
// lines when a line cannot be reversed.
std::optional<ClosingLines> ReverseFooter(ByteBuffer& page, const FooterReversal& footer);

// FF when the page ends with LF, else CR LF FF. False when there is no room for it.
bool EndWithFormFeed(ByteBuffer& page);
// CR LF pairs until the page holds exactly pageLength line ends (all of them for the closing
// blank page); false when there is no room for them.
bool PadSelfPagedPage(ByteBuffer& page, int pageLength, bool blankPage);

} // namespace tarnwick
