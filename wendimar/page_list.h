// The page list of one file: the page table (/V, or the over-size pages) and the compact
// list of page lengths (/C). Each ends with an empty line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "wendimar/page_records.h"

namespace wendimar {

// Each line of a list as it is made, so that a long list is never held whole.
using LineSink = std::function<void(const std::string&)>;

// Up to four columns of "Pg# Lns Mrg/Wdth", filled column by column; "!" marks a page longer
// than linesPerPage. verbose chooses the title ("Counting by FF's" or "Over-size pgs").
void PrintPageTable(const PageRecords& records, bool verbose, std::uint64_t linesPerPage,
                    const LineSink& line);
std::vector<std::string> PrintPageTable(const PageRecords& records, bool verbose,
                                        std::uint64_t linesPerPage);

// The page lengths, 10 on the title line and 20 on each further one, "|" in column 40.
void PrintCompactList(const PageRecords& records, const LineSink& line);
std::vector<std::string> PrintCompactList(const PageRecords& records);

} // namespace wendimar
