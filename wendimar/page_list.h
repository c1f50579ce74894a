// The page list of one file: the page table (/V, or the over-size pages) and the compact
// list of page lengths (/C). Each ends with an empty line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wendimar/page_records.h"

namespace wendimar {

// Up to four columns of "Pg# Lns Mrg/Wdth", filled column by column; "!" marks a page longer
// than linesPerPage. verbose chooses the title ("Counting by FF's" or "Over-size pgs").
std::vector<std::string> PrintPageTable(const PageRecords& records, bool verbose,
                                        std::uint64_t linesPerPage);

// The page lengths, 10 on the title line and 20 on each further one, "|" in column 40.
std::vector<std::string> PrintCompactList(const PageRecords& records);

} // namespace wendimar
