/*
 * Lays out a file's page records as text, either as a table of up to four columns or as a compact
 * run of line counts. Both layouts pass each finished line to a sink and finish with an empty
 * line. The overloads that return a vector call the same code with a sink that collects the lines.
 */
#include "wendimar/page_list.h"

#include "toolkit/strings.h"

namespace wendimar {

using toolkit::NumText;
using toolkit::PadTo;

namespace {

std::string CutTo(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

std::int64_t Signed(std::uint64_t v) { return static_cast<std::int64_t>(v); }

} // namespace

void PrintPageTable(const PageRecords& records, bool verbose, std::uint64_t linesPerPage,
                    const LineSink& line) {
    const std::size_t n = records.Size();
    // With no records not even the title is written, and the divisions by the column count below
    // are never reached with zero.
    if (n == 0) return;
    const std::size_t cols = n <= 4 ? n : 4;
    const std::size_t width = 79 / cols;
    const std::size_t base = n / cols;
    const std::size_t rem = n % cols;
    const std::size_t rows = base + (rem > 0 ? 1 : 0);
    // The first columns take one record more than base, one column more than the remainder.
    const std::size_t longer = rem > 0 ? rem + 1 : 0;
    // Column k holds the records from start[k] up to, but not including, start[k + 1]. Ten records
    // give base 2, remainder 2 and starts 0, 3, 6, 9, 10, so the columns hold 3, 3, 3 and 1.
    std::vector<std::size_t> start(cols + 1);
    start[0] = 0;
    for (std::size_t k = 1; k < cols; ++k)
        start[k] = start[k - 1] + base + (k <= longer ? 1 : 0);
    start[cols] = n;

    line(verbose ? "   Counting by FF's:" : "   Over-size pgs:");
    std::string heading = "   ";
    for (std::size_t k = 1; k <= cols; ++k) {
        heading += "Pg# Lns Mrg/Wdth";
        PadTo(heading, k * width + 3);
    }
    line(CutTo(heading, 79));

    // Rows are printed across while the records run down the columns, so each column keeps its own
    // read position.
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t row = 0; row < rows; ++row) {
        std::string t = " ";
        for (std::size_t k = 0; k < cols; ++k) {
            if (next[k] < start[k + 1]) {
                const PageRecord& r = records[next[k]++];
                t += NumText(Signed(r.PageNumber), 4);
                t += NumText(Signed(r.Lines), 5);
                t += r.Lines > linesPerPage ? "!" : " ";
                t += r.Margin == NoMargin ? std::string("  0/") : NumText(Signed(r.Margin), 3) + "/";
                t += NumText(Signed(r.Width));
            }
            // A column that has run out is still padded, which keeps later columns in place.
            PadTo(t, (k + 1) * width + 1);
        }
        // With a single column the padding reaches 80, so the cut brings the line back to 79.
        line(CutTo(t, 79));
    }
    line(std::string());
}

void PrintCompactList(const PageRecords& records, const LineSink& line) {
    std::string t = "Lines per page (counting by FF's): ";
    PadTo(t, 40);
    for (std::size_t i = 0; i < records.Size(); ++i) {
        std::string item = NumText(Signed(records[i].Lines), 3) + " ";
        // An item of up to three digits takes 4 characters with its blank. The title line starts
        // at 40 and is full after ten items, a further line after twenty. The bar then replaces
        // the blank after the tenth item.
        if (t.size() + 4 > 80) {
            t.pop_back();
            t[39] = '|';
            line(t);
            t = item;
        } else {
            t += item;
        }
    }
    if (!t.empty()) {
        // The last line may hold fewer than ten items; padding makes sure that index 39 exists
        // before the bar is written.
        PadTo(t, 40);
        t[39] = '|';
        line(t);
    }
    line(std::string());
}

std::vector<std::string> PrintPageTable(const PageRecords& records, bool verbose,
                                        std::uint64_t linesPerPage) {
    std::vector<std::string> lines;
    PrintPageTable(records, verbose, linesPerPage, [&](const std::string& l) { lines.push_back(l); });
    return lines;
}

std::vector<std::string> PrintCompactList(const PageRecords& records) {
    std::vector<std::string> lines;
    PrintCompactList(records, [&](const std::string& l) { lines.push_back(l); });
    return lines;
}

} // namespace wendimar
