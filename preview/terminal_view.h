// A page as terminal text: a row per printed line, bold, italic and underline as SGR, a marked
// note where the characters' width changes, and the page's summary line.
#pragma once

#include <string>

#include "preview/page_model.h"

namespace preview {

// What the page holds, in the printer's terms.
struct PageFacts {
    int lines = 0;         // rows from the first line the head stood on to the last with text
    int widestColumn = 0;  // the rightmost column with a character, in its own pitch
};

// The rows of the page, each ending in "\n"; widthMark is the width of the last text shown
// ("10 cpi" to start), carried from page to page so that a mark shows only a change.
std::string PageAsTerminalText(const Page& page, std::string& widthMark, PageFacts* facts = nullptr);

PageFacts FactsOf(const Page& page);

// "page 1: 40 lines, widest column 78, codes: ESC @, ESC E" and a line end.
std::string PageSummary(const Page& page, const PageFacts& facts);

} // namespace preview
