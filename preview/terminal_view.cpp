/*
 * Lays a page's text runs out as a grid of character cells and writes the grid as text with SGR
 * escapes. Lay groups the runs by baseline and adds blank rows; Place puts their characters into
 * cells and merges overstrikes. PageAsTerminalText and FactsOf both start from Lay, so their facts
 * agree for the same page, while PageSummary relies on the facts handed to it.
 */
#include "preview/terminal_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace preview {

namespace {

struct Cell {
    std::string text;       // empty: blank (or the second half of a wide character)
    bool covered = false;   // the right half of a wide character
    bool bold = false, italic = false, underline = false;
    std::string widthMark;  // the width of the run this cell came from
};

// Three significant digits are shown, so 16.67 gives "16.7 cpi"; pitches that round alike count as
// the same width.
std::string WidthMark(const TextStyle& style) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%.3g cpi", style.wide ? "wide " : "", style.cpi);
    return text;
}

// The next character of UTF-8 text from place i on.
std::string NextCharacter(const std::string& text, std::size_t& i) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    std::string character = text.substr(i, length);
    i += length;
    return character;
}

// The column is counted in the run's own pitch and rounded: with columns 72 wide, an offset of 150
// is 2.08 and gives column 2. Runs left of the origin start in column 0.
int ColumnOf(const Page& page, const TextRun& run) {
    const double columnWidth = Decipoints / run.style.cpi;
    return std::max(0, static_cast<int>(std::lround((run.x - page.originX) / columnWidth)));
}

constexpr int MaxColumns = 1000; // a row of the terminal view holds no more

void Place(std::vector<Cell>& row, const Page& page, const TextRun& run) {
    int column = ColumnOf(page, run);
    const int step = run.style.wide ? 2 : 1;
    const std::string mark = WidthMark(run.style);
    for (std::size_t i = 0; i < run.text.size() && column < MaxColumns; column += step) {
        const std::string character = NextCharacter(run.text, i);
        // The row grows before the reference is taken, since resize may move the cells. A wide
        // character at column 5 needs 7 cells, which keeps row[column + 1] below in range.
        if (static_cast<int>(row.size()) < column + step) row.resize(column + step);
        Cell& cell = row[column];
        // Only a cell that already shows something can be overstruck; a space that is not
        // underlined leaves its character alone.
        const bool blank = cell.text.empty() || cell.text == " ";
        if (!blank && character == "_") {
            cell.underline = true; // struck over with an underscore: underlined
        } else if (!blank && character == cell.text) {
            cell.bold = true; // struck twice: bold
        } else if (character != " " || blank || run.style.underline) {
            cell.text = character;
            cell.covered = false;
            cell.bold = run.style.bold || run.style.doubleStrike;
            cell.italic = run.style.italic;
            cell.underline = run.style.underline;
            cell.widthMark = mark;
        }
        if (step == 2) row[column + 1].covered = true;
    }
}

// The rows: runs by baseline, with blank rows for the lines between.
struct Rows {
    std::vector<std::vector<Cell>> cells;
};

Rows Lay(const Page& page) {
    std::map<double, std::vector<const TextRun*>> byLine;
    // The map sorts by y, while each list keeps the order of page.runs, which Place needs to tell
    // a second strike from the first.
    for (const TextRun& run : page.runs) byLine[run.y].push_back(&run);
    Rows rows;
    if (byLine.empty()) return rows;
    std::vector<double> lines(page.lineYs.begin(), page.lineYs.end());
    std::sort(lines.begin(), lines.end());
    // Starts from the higher of the first line and the first text, so lines passed above the text
    // become blank rows.
    double previous = lines.empty() ? byLine.begin()->first : std::min(lines.front(), byLine.begin()->first);
    bool first = true;
    for (const auto& [y, runs] : byLine) {
        // Blank rows for the lines the head passed between the two, never more than the gap holds.
        const auto from = first ? std::lower_bound(lines.begin(), lines.end(), previous - 0.01)
                                : std::upper_bound(lines.begin(), lines.end(), previous + 0.01);
        const auto to = std::lower_bound(lines.begin(), lines.end(), y - 0.01);
        const long between = to > from ? static_cast<long>(to - from) : 0;
        // With text at 0 and 360 and lines at 0, 120, 240 and 360, between is 2 and room is 6 - 1
        // = 5, so 2 blank rows go in. Before the first text there is no earlier row to subtract.
        const long room = std::max(0L, static_cast<long>((y - previous) / 60) - (first ? 0 : 1));
        const long blanks = std::min<long>(between, room);
        for (long i = 0; i < blanks && rows.cells.size() < MaxLinesPerPage; ++i) rows.cells.emplace_back();
        std::vector<Cell> row;
        for (const TextRun* run : runs) Place(row, page, *run);
        if (rows.cells.size() < MaxLinesPerPage) rows.cells.push_back(std::move(row));
        previous = y;
        first = false;
    }
    return rows;
}

// Trailing spaces do not count, but the right half of a wide character does: a lone wide letter in
// column 0 gives 2.
int Widest(const std::vector<Cell>& row) {
    for (int i = static_cast<int>(row.size()); i > 0; --i)
        if ((!row[i - 1].text.empty() && row[i - 1].text != " ") || row[i - 1].covered) return i;
    return 0;
}

// The leading 0 clears earlier attributes, so each sequence is complete in itself: bold and
// underlined gives "0;1;4".
std::string Sgr(const Cell& cell) {
    std::string codes = "0";
    if (cell.bold) codes += ";1";
    if (cell.italic) codes += ";3";
    if (cell.underline) codes += ";4";
    return "\x1b[" + codes + "m";
}

} // namespace

PageFacts FactsOf(const Page& page) {
    const Rows rows = Lay(page);
    PageFacts facts;
    facts.lines = static_cast<int>(rows.cells.size());
    for (const auto& row : rows.cells) facts.widestColumn = std::max(facts.widestColumn, Widest(row));
    return facts;
}

std::string PageAsTerminalText(const Page& page, std::string& widthMark, PageFacts* facts) {
    const Rows rows = Lay(page);
    std::string out;
    PageFacts found;
    found.lines = static_cast<int>(rows.cells.size());
    for (const auto& row : rows.cells) {
        const int width = Widest(row);
        found.widestColumn = std::max(found.widestColumn, width);
        std::string sgr = "\x1b[0m";
        for (int i = 0; i < width; ++i) {
            const Cell& cell = row[i];
            if (cell.covered) continue;
            if (!cell.text.empty() && cell.text != " " && cell.widthMark != widthMark) {
                widthMark = cell.widthMark;
                out += "\x1b[0;2m[" + widthMark + "]";
                // Sgr never returns this dim state, so the character after the mark sends its own
                // attributes again.
                sgr = "\x1b[0;2m";
            }
            const std::string wanted = cell.text.empty() ? std::string("\x1b[0m") : Sgr(cell);
            if (wanted != sgr) {
                out += wanted;
                sgr = wanted;
            }
            out += cell.text.empty() ? " " : cell.text;
        }
        // Attributes end with the row, because the next one starts out assuming the plain state.
        if (sgr != "\x1b[0m") out += "\x1b[0m";
        out += "\n";
    }
    if (facts) *facts = found;
    return out;
}

std::string PageSummary(const Page& page, const PageFacts& facts) {
    std::string out = "page " + std::to_string(page.number) + ": " + std::to_string(facts.lines) +
                      (facts.lines == 1 ? " line" : " lines") + ", widest column " +
                      std::to_string(facts.widestColumn);
    if (!page.bands.empty())
        out += ", " + std::to_string(page.bands.size()) +
               (page.bands.size() == 1 ? " graphic" : " graphics");
    out += ", codes: ";
    if (page.codes.empty()) out += "none";
    for (std::size_t i = 0; i < page.codes.size(); ++i) out += (i ? ", " : "") + page.codes[i];
    if (page.droppedRuns > 0) out += " (" + std::to_string(page.droppedRuns) + " overprinted runs not kept)";
    return out + "\n";
}

} // namespace preview
