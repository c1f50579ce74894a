// Writing a page: output lines with their margin, the header and footer of the current page,
// and the end of a page with the blank pages that follow it.
#pragma once

#include <string_view>

namespace vedrel {

// s as a complete output line: trailing TAB, LF, CR and spaces removed, CR LF added, counted
// in LinesOnPage.
void WriteLine(std::string_view s);
// s without counting it. The margin goes before the text wherever an output line starts: at
// the start of the line and after a lone CR inside it (overprinted text); the pieces of a long
// line follow each other without a margin between them.
void WriteText(std::string_view s);
// The same for a text line the caller has scanned: holdsCr false spares the search for lone CRs.
void WriteLine(std::string_view s, bool holdsCr);
void WriteText(std::string_view s, bool holdsCr);

// The top line, the header lines of the variant in force and the block header (or one empty
// line); OutputOK false when the output failed at the first line.
void WriteHeader();
// One empty line and the footer lines of the variant in force.
void WriteFooter();
// The form feed, the page counter, the blank pages after this one; the next page starts.
void EndPage();

// The margin of every line: LeftMargin spaces, or the mirrored margin on even pages of an
// Alternate layout; at most 80 spaces.
void SetMarginForPage();

// The output is at the start of a line (nothing written yet, or after LF, CR or FF).
void ResetLineStart();

} // namespace vedrel
