// The page-making engine: one input text into pages of the output, with headers, footers,
// page breaks at full pages and form feeds, and no blank lines at the top of a page.
#pragma once

#include <functional>

namespace vedrel {

// Makes the pages of options.InputName: the header set up for it, the status box drawn, the
// input opened (a failure ends the run with "Can't open " + name), its pages written. When
// storesFirstPage, the current contents entry receives the printed number of its first page.
void ProcessFile(bool storesFirstPage = true);

// Asked between lines whether the user wants the run stopped (nullptr: never).
using StopPoll = bool (*)();

// The page and line loops over the text the reader has open, into the output. Both ProcessFile
// and the fuzz target run it; stop is polled every few lines.
void MakePages(StopPoll stop);

} // namespace vedrel
