#include "preview/escp_interpreter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/cp437.h"
#include "preview/escp_characters.h"

namespace preview {

namespace {

constexpr std::uint8_t Esc = 27;
constexpr double Baseline = 90;          // below a line's top: the characters are 1/8" tall
constexpr double CondensedPica = 120.0 / 7; // 17.1 cpi
constexpr std::size_t MaxTabs = 32, MaxVerticalTabs = 16;

// Condensed print narrows pica to 17.1 cpi and elite to 20, but leaves 15 cpi as it is. The result
// is never 0, which the divisions by it below rely on.
double EffectiveCpi(const EscpPrinter& p) {
    const EscpSettings& s = p.settings;
    if (p.head.style.proportional) return 10; // drawn on the pica grid: widths are not known
    if (s.condensed && s.pitchCpi < 15) return s.pitchCpi == 12 ? 20 : CondensedPica;
    return s.pitchCpi;
}

// Either kind of double width doubles the cell, and both together still only double it: pica gives
// 720 / 10 = 72 decipoints, or 144 when wide.
double CellWidth(const EscpPrinter& p) {
    const double width = Decipoints / EffectiveCpi(p);
    return p.settings.wide || p.settings.wideLine ? width * 2 : width;
}

// The width of a column for margins and tabs: the pitch without double width.
double ColumnWidth(const EscpPrinter& p) { return Decipoints / EffectiveCpi(p); }

// Copies the derived pitch and width into the head's style. It must follow a change to pitch,
// condensed, proportional or double width, or the text after it would carry the old look.
void UpdateStyle(EscpPrinter& p) {
    p.head.style.cpi = EffectiveCpi(p);
    p.head.style.wide = p.settings.wide || p.settings.wideLine;
}

double LeftMarginX(const EscpPrinter& p) { return EscpLeftEdge + p.settings.leftMargin; }

// lineTop is the top of the line, while the head stands on the baseline 90 decipoints lower.
void StandOnLine(EscpPrinter& p) { MoveToLine(p.head, p.lineTop + Baseline); }

// The new page starts at line top 0 whatever distance led here, so a feed that overshoots the page
// end does not carry its remainder over.
void FormFeed(EscpPrinter& p) {
    EjectPage(p.head);
    // Set after the eject, so that the height goes to the new page and not to the one just handed
    // over.
    p.head.page.heightInches = p.settings.pageLength / Decipoints;
    p.lineTop = 0;
    p.head.x = LeftMarginX(p);
    StandOnLine(p);
}

// Moves the paper by a distance that may be negative. With 11 inch pages and 120 decipoints a
// line, tops run from 0 to 7800, and the 66th feed reaches 7920 and ejects the page. A bottom
// margin brings that limit forward.
void AdvancePaper(EscpPrinter& p, double distance) {
    p.lineTop = std::max(0.0, p.lineTop + distance);
    // Only a forward move may eject; a reverse feed stops at the top of the page.
    if (p.lineTop >= p.settings.pageLength - p.settings.bottomMargin && distance > 0)
        FormFeed(p);
    else
        StandOnLine(p);
}

// A line feed also returns to the left margin and ends the double width of SO, which lasts for one
// line.
void LineFeed(EscpPrinter& p) {
    p.settings.wideLine = false;
    UpdateStyle(p);
    p.head.x = LeftMarginX(p);
    AdvancePaper(p, p.settings.lineSpacing);
}

void PrintByte(EscpPrinter& p, std::uint8_t byte) {
    const double cell = CellWidth(p);
    // Wraps when the cell would pass the right margin. In pica the 80th character ends at 180 + 80
    // * 72 = 5940, just on the edge, and the 81st goes to the next line; the 0.01 absorbs rounding
    // in the sums. At the left margin there is no wrap, so a cell wider than the whole line is
    // still printed there.
    if (p.head.x + cell > EscpLeftEdge + p.settings.rightMargin + 0.01 &&
        p.head.x > LeftMarginX(p))
        LineFeed(p);
    char utf8[8];
    std::size_t length = 1;
    // ASCII in the USA set stands for itself and needs no lookup or string.
    if (byte < 0x80 && p.settings.nation == 0) {
        utf8[0] = static_cast<char>(byte);
    } else {
        std::string text;
        platform::AppendUtf8(text, EscpCharacter(byte, p.settings.nation));
        // A code point takes at most four bytes in UTF-8, so the buffer of eight holds it whole.
        length = std::min(text.size(), sizeof utf8);
        std::copy_n(text.data(), length, utf8);
    }
    PrintCharacter(p.head, std::string_view(utf8, length), cell);
}

// Printable ASCII from data[i] on that fits before the right margin, printed at once; returns
// how many bytes it took (0: print the byte one at a time).
std::size_t PrintAsciiSpan(EscpPrinter& p, const std::uint8_t* data, std::size_t count) {
    if (p.settings.nation != 0) return 0;
    const double cell = CellWidth(p);
    const double room = EscpLeftEdge + p.settings.rightMargin + 0.01 - p.head.x;
    if (room < cell) return 0;
    const double slots = room / cell; // more than any count when the cell is (next to) nothing
    const std::size_t fits =
        slots >= static_cast<double>(count) ? count : static_cast<std::size_t>(slots);
    std::size_t n = 0;
    while (n < count && n < fits && data[n] >= 0x20 && data[n] < 0x7F) ++n;
    if (n > 0) PrintAscii(p.head, std::string_view(reinterpret_cast<const char*>(data), n), cell);
    return n;
}

void Note(EscpPrinter& p, std::uint8_t command) {
    std::string name = "ESC ";
    name += ByteName(command);
    NoteCode(p.head, name);
}

void HorizontalTab(EscpPrinter& p) {
    const double from = p.head.x - LeftMarginX(p);
    double stop = -1;
    if (p.settings.tabs.empty()) {
        const double every = ColumnWidth(p) * 8;
        stop = (std::trunc(from / every + 1e-6) + 1) * every;
    } else {
        for (double tab : p.settings.tabs)
            if (tab > from + 1e-6) {
                stop = tab;
                break;
            }
    }
    if (stop < 0 || stop > p.settings.rightMargin - p.settings.leftMargin) return;
    p.head.x = LeftMarginX(p) + stop;
}

// Goes to the first stop below the current line. When stops are set but none is left on this page,
// the page is ejected; when none were ever set, the tab acts as a line feed.
void VerticalTab(EscpPrinter& p) {
    for (double tab : p.settings.verticalTabs)
        if (tab > p.lineTop + 1e-6 && tab < p.settings.pageLength) {
            p.head.x = LeftMarginX(p);
            p.lineTop = tab;
            StandOnLine(p);
            return;
        }
    if (p.settings.verticalTabs.empty())
        LineFeed(p);
    else
        FormFeed(p);
}

// Brings back the default settings and look. The head's place and lineTop are kept, so a reset in
// the middle of a page goes on from there.
void Reset(EscpPrinter& p) {
    p.settings = EscpSettings{};
    p.head.style = TextStyle{};
    UpdateStyle(p);
}

// The control codes that move the head or change the width; the rest print nothing.
void ControlByte(EscpPrinter& p, std::uint8_t byte) {
    switch (byte) {
    case 13: p.head.x = LeftMarginX(p); break;
    case 10: LineFeed(p); break;
    case 12: NoteCode(p.head, "FF"); FormFeed(p); break;
    case 11: NoteCode(p.head, "VT"); VerticalTab(p); break;
    case 9: NoteCode(p.head, "HT"); HorizontalTab(p); break;
    case 8:
        NoteCode(p.head, "BS");
        // Steps back by the present cell width, but not past the left margin.
        p.head.x = std::max(LeftMarginX(p), p.head.x - CellWidth(p));
        break;
    case 14: NoteCode(p.head, "SO"); p.settings.wideLine = true; UpdateStyle(p); break;
    case 20: NoteCode(p.head, "DC4"); p.settings.wideLine = false; UpdateStyle(p); break;
    case 15: NoteCode(p.head, "SI"); p.settings.condensed = true; UpdateStyle(p); break;
    case 18: NoteCode(p.head, "DC2"); p.settings.condensed = false; UpdateStyle(p); break;
    case 24: NoteCode(p.head, "CAN"); break;
    default: break; // NUL, BEL, DC1, DC3, DEL and the rest print nothing
    }
}

// How many argument bytes follow ESC command; -1 for a command the printer does not know.
int ArgumentCount(std::uint8_t command) {
    // These counts keep the reader in step with the stream: a wrong one would print arguments as
    // text or swallow text. None may be more than the four bytes args can hold. ESC D and ESC B
    // are not here, because their lists have no fixed length.
    switch (command) {
    case '@': case 'E': case 'F': case 'G': case 'H': case '4': case '5': case 'P': case 'M':
    case 'g': case '0': case '1': case '2': case 'O': case 'T': case '8': case '9': case '<':
    case '6': case '7': case 14: case 15:
        return 0;
    case '-': case 'W': case 'p': case 'l': case 'Q': case '3': case 'A': case 'C': case 'N':
    case 'R': case 'x': case 'k': case 'J': case 'j': case 'S': case '!': case 'w': case 'U':
    case 't': case 'a': case ' ': case 'I': case '+': case 'r': case 'q': case 's': case '/':
    case 25:
        return 1;
    case '$': case '\\': case 'K': case 'L': case 'Y': case 'Z': case 'e': case 'f':
        return 2;
    case '*': case '^': case '(':
        return 3;
    default:
        return -1;
    }
}

// Switches come as the byte 1 or as the digit; any other value means off.
bool OnOff(std::uint8_t value) { return value == 1 || value == '1'; }

// Draws the band, moves the head past it and leaves the number of data bytes in skipLeft for
// Execute to act on. For 480 columns at 60 dots to the inch the band is 480 * 720 / 60 = 5760
// decipoints wide, and with one byte a column 480 bytes are skipped.
void BitImage(EscpPrinter& p, double dotsPerInch, std::uint64_t columns, int bytesPerColumn,
              double heightDecipoints) {
    const double width = static_cast<double>(columns) * Decipoints / dotsPerInch;
    if (columns > 0)
        AddGreyBand(p.head, {p.head.x, p.lineTop, width, heightDecipoints});
    p.head.x += width;
    p.skipLeft = columns * static_cast<std::uint64_t>(bytesPerColumn);
}

// The bytes per column depend only on the range of the mode, so an unlisted mode, drawn at 60 dots
// to the inch, still skips the count for its range. Mode 39 with 180 columns is one inch wide and
// skips 540 bytes.
void GraphicsDensity(std::uint8_t mode, double& dpi, int& bytesPerColumn, double& height) {
    bytesPerColumn = 1;
    height = 80; // eight dots of 1/72"
    switch (mode) {
    case 0: case 32: dpi = 60; break;
    case 1: case 2: case 33: dpi = 120; break;
    case 3: dpi = 240; break;
    case 4: dpi = 80; break;
    case 5: dpi = 72; break;
    case 6: case 38: dpi = 90; break;
    case 7: dpi = 144; break;
    case 39: case 71: dpi = 180; break;
    case 40: case 72: case 73: dpi = 360; break;
    default: dpi = 60; break;
    }
    if (mode >= 32 && mode < 64) {
        bytesPerColumn = 3;
        height = 96; // 24 dots of 1/180"
    } else if (mode >= 64) {
        bytesPerColumn = 6;
        height = 96; // 48 dots of 1/360"
    }
}

// One byte sets the whole look, so a bit that is 0 turns its feature off. For example 40, which is
// 32 + 8, gives wide bold pica and ends italics and underlining.
void MasterSelect(EscpPrinter& p, std::uint8_t n) {
    p.settings.pitchCpi = n & 1 ? 12 : 10;
    p.head.style.proportional = n & 2;
    p.settings.condensed = n & 4;
    p.head.style.bold = n & 8;
    p.head.style.doubleStrike = n & 16;
    p.settings.wide = n & 32;
    p.head.style.italic = n & 64;
    p.head.style.underline = n & 128;
}

void Execute(EscpPrinter& p) {
    const std::uint8_t c = p.command;
    const std::uint8_t n = p.args[0];
    const std::uint64_t count = p.args[0] + 256u * p.args[1];
    TextStyle& style = p.head.style;
    EscpSettings& s = p.settings;
    p.mode = EscpPrinter::Mode::Text;
    if (c == '(') {
        // The extended commands: their length is in the sequence, their effect not shown.
        const std::uint64_t length = p.args[1] + 256u * p.args[2];
        std::string bytes = {static_cast<char>(Esc), '(', static_cast<char>(p.args[0]),
                             static_cast<char>(p.args[1]), static_cast<char>(p.args[2])};
        AddUnknownCode(p.unknown, p.seqOffset, bytes, 5 + length);
        p.skipLeft = length;
        if (length > 0) p.mode = EscpPrinter::Mode::SkipData;
        return;
    }
    Note(p, c);
    switch (c) {
    case '@': Reset(p); break;
    case 'E': style.bold = true; break;
    case 'F': style.bold = false; break;
    case 'G': style.doubleStrike = true; break;
    case 'H': style.doubleStrike = false; break;
    case '4': style.italic = true; break;
    case '5': style.italic = false; break;
    case '-': style.underline = OnOff(n); break;
    case 'W': s.wide = OnOff(n); break;
    case 14: s.wideLine = true; break;
    case 15: s.condensed = true; break;
    case 'P': s.pitchCpi = 10; style.proportional = false; break;
    case 'M': s.pitchCpi = 12; style.proportional = false; break;
    case 'g': s.pitchCpi = 15; style.proportional = false; break;
    case 'p': style.proportional = OnOff(n); break;
    case '!': MasterSelect(p, n); break;
    case 'w': style.heightPoints = OnOff(n) ? 24 : 12; break;
    case 'x': break; // draft or letter quality: the same letters here
    case 'k': style.typeface = n; break;
    case 'R': s.nation = n < EscpNationCount ? n : 0; break;
    case 'l':
        s.leftMargin = std::min(n * ColumnWidth(p), s.rightMargin - ColumnWidth(p));
        if (p.head.x < LeftMarginX(p)) p.head.x = LeftMarginX(p);
        break;
    case 'Q':
        if (n > 0) s.rightMargin = std::max(n * ColumnWidth(p), s.leftMargin + ColumnWidth(p));
        break;
    case '0': s.lineSpacing = 90; break;
    case '1': s.lineSpacing = 70; break;
    case '2': s.lineSpacing = 120; break;
    case '3': s.lineSpacing = n * 4.0; break;  // n/180"
    case 'A': s.lineSpacing = n * 12.0; break; // n/60"
    case '+': s.lineSpacing = n * 2.0; break;  // n/360"
    case 'C':
        if (p.have == 1 && n == 0) { // ESC C 0 n: the length in inches follows
            p.needed = 2;
            p.mode = EscpPrinter::Mode::Arguments;
            return;
        }
        s.pageLength = p.have == 2 ? std::max(1, int(p.args[1])) * Decipoints
                                   : std::max(1, int(n)) * s.lineSpacing;
        s.bottomMargin = 0;
        p.head.page.heightInches = s.pageLength / Decipoints;
        break;
    case 'N': s.bottomMargin = std::min(n * s.lineSpacing, s.pageLength - s.lineSpacing); break;
    case 'O': s.bottomMargin = 0; break;
    case 'J': AdvancePaper(p, n * 4.0); break;
    case 'j': AdvancePaper(p, -n * 4.0); break;
    case '$': p.head.x = LeftMarginX(p) + static_cast<double>(count) * 12; break; // 1/60"
    case '\\': {
        const auto relative = static_cast<std::int16_t>(count);
        p.head.x = std::max(LeftMarginX(p), p.head.x + relative * 6.0); // 1/120"
        break;
    }
    case 'K': case 'L': case 'Y': case 'Z': {
        const double dpi = c == 'K' ? 60 : c == 'Z' ? 240 : 120;
        BitImage(p, dpi, count, 1, 80);
        break;
    }
    case '*': case '^': {
        double dpi = 60, height = 80;
        int bytesPerColumn = 1;
        GraphicsDensity(n, dpi, bytesPerColumn, height);
        if (c == '^') bytesPerColumn = 2;
        BitImage(p, dpi, p.args[1] + 256u * p.args[2], bytesPerColumn, height);
        break;
    }
    default: break; // known codes that change nothing a preview shows
    }
    UpdateStyle(p);
    if (p.skipLeft > 0) p.mode = EscpPrinter::Mode::SkipData;
}

// Turns the gathered numbers into distances with the pitch or line spacing of this moment, so
// later changes do not move the stops. In pica, columns 10 and 20 become 720 and 1440. An empty
// list clears the stops, which brings back a horizontal tab every eight columns.
void EndTabList(EscpPrinter& p) {
    std::vector<double> stops;
    for (char byte : p.tabBytes) {
        // Plain char may be signed; without the cast a column from 128 up would turn negative.
        const auto column = static_cast<std::uint8_t>(byte);
        if (p.command == 'D')
            stops.push_back(column * ColumnWidth(p));
        else
            stops.push_back(column * p.settings.lineSpacing);
    }
    (p.command == 'D' ? p.settings.tabs : p.settings.verticalTabs) = std::move(stops);
    p.tabBytes.clear();
    p.mode = EscpPrinter::Mode::Text;
}

void StartCommand(EscpPrinter& p, std::uint8_t command) {
    p.command = command;
    p.have = 0;
    // These two take a list of any length ended by a 0 byte, so they have a mode of their own.
    if (command == 'D' || command == 'B') {
        Note(p, command);
        p.tabBytes.clear();
        p.mode = EscpPrinter::Mode::TabList;
        return;
    }
    const int count = ArgumentCount(command);
    if (count < 0) {
        p.mode = EscpPrinter::Mode::Unknown;
    } else if (count == 0) {
        Execute(p);
    } else {
        p.needed = count;
        p.mode = EscpPrinter::Mode::Arguments;
    }
}

// Lists the unknown command, with the byte after it when that was taken as its argument; the
// listed length is then 3 instead of 2.
void RecordUnknown(EscpPrinter& p, int extra, std::uint8_t argument) {
    std::string bytes = {static_cast<char>(Esc), static_cast<char>(p.command)};
    if (extra) bytes += static_cast<char>(argument);
    AddUnknownCode(p.unknown, p.seqOffset, bytes, bytes.size());
}

} // namespace

// The head has to be started before the reset and the first move, which both work on it.
void StartEscp(EscpPrinter& printer, PageSink sink) {
    printer = EscpPrinter{};
    StartHead(printer.head, sink, 8.5, printer.settings.pageLength / Decipoints);
    Reset(printer);
    printer.head.x = LeftMarginX(printer);
    StandOnLine(printer);
}

// All state between bytes is in the printer, so a block may end anywhere. In the switch, break
// counts the byte as read, while continue goes round again without that step.
void FeedEscp(EscpPrinter& p, const std::uint8_t* data, std::size_t count) {
    std::size_t i = 0;
    while (i < count) {
        const std::uint8_t byte = data[i];
        switch (p.mode) {
        case EscpPrinter::Mode::Text:
            if (byte >= 0x20 && byte != 0x7F) {
                if (const std::size_t taken = PrintAsciiSpan(p, data + i, count - i)) {
                    i += taken;
                    continue;
                }
                PrintByte(p, byte);
            } else if (byte == Esc) {
                // offset grows only at the end of a block, so the byte's place in the whole stream
                // is offset + i.
                p.seqOffset = p.offset + i;
                p.mode = EscpPrinter::Mode::Escape;
            } else {
                ControlByte(p, byte);
            }
            break;
        case EscpPrinter::Mode::Escape: StartCommand(p, byte); break;
        case EscpPrinter::Mode::Arguments:
            p.args[p.have++] = byte;
            if (p.have == p.needed) Execute(p);
            break;
        case EscpPrinter::Mode::TabList: {
            // A number not greater than the one before it ends the list and is itself dropped.
            const bool ascending = p.tabBytes.empty() ||
                                   byte > static_cast<std::uint8_t>(p.tabBytes.back());
            if (byte != 0 && ascending) p.tabBytes += static_cast<char>(byte);
            // A full list ends without waiting for its 0; if that byte still comes, it is read as
            // text and ControlByte ignores it.
            const std::size_t limit = p.command == 'D' ? MaxTabs : MaxVerticalTabs;
            if (byte == 0 || !ascending || p.tabBytes.size() == limit) EndTabList(p);
            break;
        }
        case EscpPrinter::Mode::SkipData: {
            // Skips as much as this block holds; the rest stays in skipLeft for the next one.
            const std::uint64_t take = std::min<std::uint64_t>(p.skipLeft, count - i);
            p.skipLeft -= take;
            i += take;
            if (p.skipLeft == 0) p.mode = EscpPrinter::Mode::Text;
            continue;
        }
        case EscpPrinter::Mode::Unknown:
            // A control byte other than a line or page end after an unknown command is most
            // likely its argument; anything else is printed as text.
            p.mode = EscpPrinter::Mode::Text;
            // ESC i followed by the byte 1 is listed with that byte, while ESC i A is listed alone
            // and the A is printed.
            if (byte < 0x20 && byte != 10 && byte != 12 && byte != 13 && byte != Esc) {
                RecordUnknown(p, 1, byte);
                break;
            }
            RecordUnknown(p, 0, 0);
            continue; // the byte is read again as text
        }
        ++i;
    }
    p.offset += count;
}

// Bit-image data cut short is not listed, since its band is already on the page. An unfinished tab
// list is put into force with the stops it has.
void FinishEscp(EscpPrinter& p) {
    switch (p.mode) {
    case EscpPrinter::Mode::Text: case EscpPrinter::Mode::SkipData: break;
    case EscpPrinter::Mode::Escape:
        AddUnknownCode(p.unknown, p.seqOffset, std::string(1, static_cast<char>(Esc)), 2);
        break;
    case EscpPrinter::Mode::Unknown: RecordUnknown(p, 0, 0); break;
    case EscpPrinter::Mode::TabList: EndTabList(p); break;
    case EscpPrinter::Mode::Arguments: {
        // Cut short: listed with what came, and the length it would have had.
        std::string bytes = {static_cast<char>(Esc), static_cast<char>(p.command)};
        for (int k = 0; k < p.have; ++k) bytes += static_cast<char>(p.args[k]);
        // ESC $ with one argument byte, for example, is listed with three bytes and a length of
        // four.
        AddUnknownCode(p.unknown, p.seqOffset, bytes, 2 + p.needed);
        break;
    }
    }
    p.mode = EscpPrinter::Mode::Text;
    FinishHead(p.head);
}

} // namespace preview
