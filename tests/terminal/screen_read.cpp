// Reading the emulated screen: text, cells, the cursor, and the compact dump for golden files.
#include <cstdio>
#include <map>
#include <sstream>

#include "tests/terminal/harness_state.h"

namespace terminal_test {
namespace {

// Turns libvterm's cell grid into what the tests compare: UTF-8 text, Cell values, PC attribute
// bytes and a printable dump. Callers count rows and columns from 1 while libvterm counts from 0,
// so the reads subtract one and CursorPosition adds one. Text is built cell by cell through
// AppendCell, with the second half of a wide glyph skipped; ToCell turns that half into a space
// instead. ScreenDump sits on top, taking its text from RowText and its pens from CellAt and
// DescribePen. Everything here only reads state_, which the rest of the harness fills.
constexpr uint32_t WideContinuation =
    0xFFFFFFFF; // libvterm's mark on the second cell of a wide glyph

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Callers must filter out WideContinuation first: it is not zero, so it would be encoded here as
// if it were a character. An empty cell becomes a space, which keeps later text in its column.
void AppendCell(std::string& out, const VTermScreenCell& cell) {
    if (cell.chars[0] == 0) {
        out += ' ';
        return;
    }
    // A cell holds a base character and any combining marks after it. The list ends at a zero, or
    // at the array's end when it is full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
        AppendUtf8(out, cell.chars[i]);
}

// The default test has to come first: libvterm marks a default colour with a flag beside the
// indexed or RGB type, so the later tests would accept it as an ordinary colour.
Colour ToColour(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return Colour::Default();
    if (VTERM_COLOR_IS_INDEXED(&colour)) return Colour::Indexed(colour.indexed.idx);
    return Colour::Rgb(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// The pen of a cell in words, for the dump's legend; empty for the default pen.
std::string DescribePen(const Cell& cell) {
    // The words are added in a fixed order, so equal pens give equal strings; ScreenDump relies on
    // that when it uses the string as a map key.
    std::string text;
    auto add = [&](const std::string& word) { text += (text.empty() ? "" : " ") + word; };
    if (cell.foreground != Colour::Default()) add("fg=" + cell.foreground.ToString());
    if (cell.background != Colour::Default()) add("bg=" + cell.background.ToString());
    if (cell.bold) add("bold");
    if (cell.underline) add("underline");
    if (cell.italic) add("italic");
    if (cell.blink) add("blink");
    if (cell.reverse) add("reverse");
    if (cell.strike) add("strike");
    return text;
}

// Neither '.' nor '*' may be added here: ScreenDump uses '.' for the default pen and '*' once
// these symbols run out.
constexpr std::string_view PenSymbols =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&+-/:;<=>?@^_~";

} // namespace

std::string CellsToUtf8(const VTermScreenCell* cells, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (cells[i].chars[0] != WideContinuation) AppendCell(text, cells[i]);
    }
    return text;
}

Cell ToCell(const VTermScreenCell& raw) {
    Cell cell;
    // Only the first code point is kept, so combining marks show up in the text functions but not
    // in a Cell.
    cell.character = raw.chars[0] == 0 || raw.chars[0] == WideContinuation ? U' ' : raw.chars[0];
    cell.width = raw.width;
    cell.foreground = ToColour(raw.fg);
    cell.background = ToColour(raw.bg);
    cell.bold = raw.attrs.bold;
    // libvterm stores an underline style here, not a flag; any style counts as underlined.
    cell.underline = raw.attrs.underline != 0;
    cell.italic = raw.attrs.italic;
    cell.blink = raw.attrs.blink;
    cell.reverse = raw.attrs.reverse;
    cell.strike = raw.attrs.strike;
    return cell;
}

std::string Colour::ToString() const {
    switch (kind) {
    case Kind::Default:
        return "default";
    case Kind::Indexed:
        return std::to_string(index);
    case Kind::Rgb: {
        // Room for '#', six hex digits and the closing null: 255, 128, 0 gives "#ff8000".
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", red, green, blue);
        return text;
    }
    }
    return "?";
}

void PrintTo(const Colour& colour, std::ostream* out) {
    *out << colour.ToString();
}

void PrintTo(const Cell& cell, std::ostream* out) {
    std::string character;
    // The code point goes out in hex, and the stream is then set back to decimal because the
    // setting sticks and would also change the width printed last.
    AppendUtf8(character, cell.character);
    *out << "'" << character << "' U+" << std::hex << static_cast<unsigned>(cell.character)
         << std::dec;
    const std::string pen = DescribePen(cell);
    *out << " " << (pen.empty() ? "default pen" : pen);
    if (cell.width != 1) *out << " width=" << cell.width;
}

void PrintTo(const Position& position, std::ostream* out) {
    *out << "row " << position.row << " column " << position.column;
}

std::string ExitStatus::ToString() const {
    std::string text = exited ? "exit code " + std::to_string(code)
                       : signal
                           ? "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")"
                           : "not ended";
    if (timedOut) text += ", killed after a time-out";
    return text;
}

void PrintTo(const ExitStatus& status, std::ostream* out) {
    *out << status.ToString();
}

// Packs a cell into a PC text attribute: foreground in bits 0-3, background in bits 4-6, blink or
// bright background in bit 7. Bright yellow (11) on blue (4) with blink gives 14, 1 and bit 7, so
// 0x9E. An RGB colour or an index of 16 and up has no such byte and gives nullopt.
std::optional<std::uint8_t> PcAttribute(const Cell& cell) {
    auto ansi = [](const Colour& colour, int fallback) -> std::optional<int> {
        if (colour.kind == Colour::Kind::Default) return fallback;
        if (colour.kind == Colour::Kind::Indexed && colour.index < 16) return colour.index;
        return std::nullopt;
    };
    auto foreground = ansi(cell.foreground, 7);
    auto background = ansi(cell.background, 0);
    if (!foreground || !background) return std::nullopt;
    // The swap follows the filling in of defaults, so a reversed default cell gives 0x70, and
    // comes before bold, so bold brightens the colour the glyph is really drawn in.
    if (cell.reverse) std::swap(foreground, background);
    // ANSI orders red-green-blue from bit 0, the CGA blue-green-red.
    auto cga = [](int n) { return ((n & 1) << 2) | (n & 2) | ((n & 4) >> 2) | (n & 8); };
    const int fg = cga(*foreground) | (cell.bold ? 8 : 0);
    const int bg = cga(*background);
    // Blink and a bright background end in the same bit; a test that must tell them apart has to
    // look at the Cell.
    const bool bit7 = (bg & 8) != 0 || cell.blink;
    return static_cast<std::uint8_t>((fg & 0x0F) | ((bg & 7) << 4) | (bit7 ? 0x80 : 0));
}

// Gives 0 when there is no emulator, so loops over the rows do nothing and CellAt and TextAt
// refuse every row before they touch the screen.
int TestTerminal::Rows() const {
    int rows = 0, columns = 0;
    if (state_->vt) vterm_get_size(state_->vt, &rows, &columns);
    return rows;
}

int TestTerminal::Columns() const {
    int rows = 0, columns = 0;
    if (state_->vt) vterm_get_size(state_->vt, &rows, &columns);
    return columns;
}

// A position off the screen records a test failure and returns a default Cell, so the test runs
// on.
Cell TestTerminal::CellAt(int row, int column) const {
    if (row < 1 || row > Rows() || column < 1 || column > Columns()) {
        ADD_FAILURE() << "CellAt(" << row << ", " << column << ") is off the " << Rows() << "x"
                      << Columns() << " screen";
        return {};
    }
    VTermScreenCell raw{};
    vterm_screen_get_cell(state_->screen, VTermPos{row - 1, column - 1}, &raw);
    return ToCell(raw);
}

std::string TestTerminal::TextAt(int row, int column, int length) const {
    std::string text;
    if (row < 1 || row > Rows()) {
        ADD_FAILURE() << "row " << row << " is off the screen of " << Rows() << " rows";
        return text;
    }
    // The length counts cells, not characters, and columns off either edge are clipped without a
    // failure. Column 0 with length 3 reads columns 1 and 2.
    for (int c = std::max(column, 1); c < column + length && c <= Columns(); ++c) {
        VTermScreenCell raw{};
        vterm_screen_get_cell(state_->screen, VTermPos{row - 1, c - 1}, &raw);
        if (raw.chars[0] != WideContinuation) AppendCell(text, raw);
    }
    return text;
}

std::string TestTerminal::RowText(int row, Trim trim) const {
    std::string text = TextAt(row, 1, Columns());
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    if (trim == Trim::Trailing) text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string TestTerminal::ScreenText() const {
    std::string text;
    for (int row = 1; row <= Rows(); ++row)
        text += RowText(row) + "\n";
    return text;
}

// Returns the first match in reading order. Each row is searched by itself, so text that runs on
// into the next row is not found.
std::optional<Position> TestTerminal::FindText(std::string_view wanted) const {
    if (wanted.empty() || !state_->vt) return std::nullopt;
    for (int row = 1; row <= Rows(); ++row) {
        std::string text;
        std::vector<std::pair<size_t, int>> starts; // byte offset of each cell's text, its column
        for (int column = 1; column <= Columns(); ++column) {
            VTermScreenCell raw{};
            vterm_screen_get_cell(state_->screen, VTermPos{row - 1, column - 1}, &raw);
            if (raw.chars[0] == WideContinuation) continue;
            starts.emplace_back(text.size(), column);
            AppendCell(text, raw);
        }
        const size_t at = text.find(wanted);
        if (at == std::string::npos) continue;
        int column = 1;
        // A byte offset is not a column once a glyph takes several bytes or two cells, so this
        // picks the last cell that starts at or before the match. In "é ab" the cells start at
        // bytes 0, 2, 3 and 4; "ab" is found at byte 3, which is column 3.
        for (const auto& [offset, c] : starts) {
            if (offset > at) break;
            column = c;
        }
        return Position{row, column};
    }
    return std::nullopt;
}

Position TestTerminal::CursorPosition() const {
    if (!state_->vtState) return {};
    VTermPos position{};
    vterm_state_get_cursorpos(state_->vtState, &position);
    return {position.row + 1, position.col + 1};
}

bool TestTerminal::CursorVisible() const {
    return state_->cursorVisible;
}
bool TestTerminal::AltScreen() const {
    return state_->altScreen;
}
int TestTerminal::BellCount() const {
    return state_->bells;
}
std::string TestTerminal::Title() const {
    return state_->title;
}
const std::vector<std::string>& TestTerminal::ScrolledOff() const {
    return state_->scrolledOff;
}
const std::string& TestTerminal::Output() const {
    return state_->output;
}

std::string TestTerminal::ScreenDump() const {
    std::ostringstream dump;
    if (!state_->vt) return "(no screen: the program was not started)\n";
    const Position cursor = CursorPosition();
    // A hidden cursor's place is nothing the user sees, so golden files leave it out.
    dump << "screen " << Rows() << "x" << Columns() << ", cursor ";
    if (CursorVisible())
        dump << cursor.row << "," << cursor.column;
    else
        dump << "hidden";
    dump << (AltScreen() ? ", alternate screen" : "") << "\n";
    // From 100 rows on the labels need three digits; one width for all rows keeps the columns
    // lined up.
    const int width = Rows() >= 100 ? 3 : 2;
    char number[16];
    auto rowLabel = [&](int row) {
        std::snprintf(number, sizeof number, "%*d ", width, row);
        return std::string(number);
    };
    dump << "text:\n";
    for (int row = 1; row <= Rows(); ++row)
        dump << rowLabel(row) << RowText(row) << "\n";

    // Pens get letters in reading order of their first cell, so a dump is stable.
    std::map<std::string, char> letters;
    std::vector<std::string> legend;
    dump << "attributes:\n";
    for (int row = 1; row <= Rows(); ++row) {
        std::string map;
        for (int column = 1; column <= Columns(); ++column) {
            const std::string pen = DescribePen(CellAt(row, column));
            if (pen.empty()) {
                map += '.';
                continue;
            }
            auto found = letters.find(pen);
            if (found == letters.end()) {
                // The legend's size is also the index of the next free symbol. Pens beyond the
                // last symbol share '*' in the map, but each still gets its own legend line.
                const char symbol =
                    legend.size() < PenSymbols.size() ? PenSymbols[legend.size()] : '*';
                found = letters.emplace(pen, symbol).first;
                legend.push_back(std::string(1, symbol) + " " + pen);
            }
            map += found->second;
        }
        // Trailing default cells are cut, so "..AA.." becomes "..AA". A row of default pens alone
        // becomes empty and is left out, which is why the rows here carry labels.
        map.erase(map.find_last_not_of('.') + 1);
        if (!map.empty()) dump << rowLabel(row) << map << "\n";
    }
    dump << "pens:\n";
    for (const auto& line : legend)
        dump << "  " << line << "\n";
    return dump.str();
}

} // namespace terminal_test
