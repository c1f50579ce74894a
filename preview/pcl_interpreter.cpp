#include "preview/pcl_interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/cp437.h"

namespace preview {

namespace {

constexpr std::uint8_t Esc = 27;
// Bounds on what broken or endless sequences can make the printer store; bytes and positions
// beyond them are dropped while reading goes on.
constexpr std::size_t MaxValueLength = 32, MaxSequenceKept = 64, MaxPushed = 20;
constexpr double Dot = Decipoints / 300; // PCL units

struct PaperSize {
    int code;
    double width, length; // portrait, decipoints
};
constexpr PaperSize PaperSizes[] = {
    {1, 5220, 7560},  // Executive
    {2, 6120, 7920},  // Letter
    {3, 6120, 10080}, // Legal
    {26, 5953, 8419}, // A4
    {80, 2790, 5400}, // Monarch envelope
    {81, 2970, 6840}, // Com-10 envelope
    {90, 3118, 6236}, // DL envelope
    {91, 4592, 6491}, // C5 envelope
};

// The first line stands three quarters of a line spacing below the top margin: with a margin of
// 360 and a spacing of 120, at 450.
double FirstBaseline(const PclPrinter& p) { return p.format.topMargin + 0.75 * p.format.vmi; }
// Margins are measured from the left edge of the logical page, not from the sheet.
double LeftX(const PclPrinter& p) { return p.format.logicalLeft + p.format.leftMargin; }

// Has to follow a change to the font for text to show it. The pitch comes from the column width,
// 72 decipoints giving 10 cpi, so hmi must stay above 0; the commands that set it ignore other
// values.
void ApplyFont(PclPrinter& p) {
    TextStyle& style = p.head.style;
    style.cpi = Decipoints / p.font.hmi;
    style.heightPoints = p.font.heightPoints;
    style.italic = p.font.italic;
    style.bold = p.font.bold;
    style.proportional = p.font.proportional;
    style.underline = p.font.underline;
    style.typeface = p.font.typeface;
}

void SetTextLengthDefault(PclFormat& f) {
    // No line spacing (ESC & l 0 C) gives no number of lines: the text length stays. A spacing
    // of almost nothing gives more lines than an int holds.
    if (!(f.vmi > 0)) return;
    // Leaves half an inch free at the bottom: a page of 7920 with a top margin of 360 and a
    // spacing of 120 holds (7920 - 360 - 360) / 120 = 60 lines. The small addition keeps rounding
    // from losing the last one.
    const double lines = (f.pageLength - f.topMargin - 360) / f.vmi + 1e-6;
    f.textLength = lines < 1 ? 1 : static_cast<int>(std::min(lines, double(std::numeric_limits<int>::max())));
}

// A new page size, orientation or page length brings back the margins and text length.
void DefaultMargins(PclPrinter& p) {
    PclFormat& f = p.format;
    // The printable area starts 1/5 inch from the edge in landscape and 1/4 inch in portrait.
    f.logicalLeft = f.landscape ? 144 : 180;
    f.topMargin = 360;
    SetTextLengthDefault(f);
    f.leftMargin = 0;
    // Measured from the logical left edge. Portrait Letter gives 6120 - 360 = 5760, or 80 columns
    // of 72; a very narrow page still keeps one column.
    f.rightMargin = std::max(p.font.hmi, f.pageWidth - 2 * f.logicalLeft);
    p.head.page.widthInches = f.pageWidth / Decipoints;
    p.head.page.heightInches = f.pageLength / Decipoints;
    p.head.page.landscape = f.landscape;
    p.head.page.originX = f.logicalLeft;
}

void GoTo(PclPrinter& p, double x, double y) {
    p.head.x = x;
    MoveToLine(p.head, y);
}

// Moves and codes alone do not count as print, so a job's opening setup commands eject no empty
// page. An open raster does not count either until EndRaster has added its band.
bool PagePrinted(const PclPrinter& p) { return !p.head.page.runs.empty() || !p.head.page.bands.empty(); }

// A new size or orientation ends a printed page and starts at the top of the new one.
void SetPaper(PclPrinter& p, int code, bool landscape) {
    // An unknown size code changes nothing, not even the orientation passed with it.
    for (const PaperSize& size : PaperSizes)
        if (size.code == code) {
            // Ejected before the format changes, so the printed page goes out with its own size.
            if (PagePrinted(p)) EjectPage(p.head);
            p.format.pageSize = code;
            p.format.landscape = landscape;
            // The table is in portrait, so landscape swaps the two sides: Letter becomes 7920 wide
            // and 6120 long.
            p.format.pageWidth = landscape ? size.length : size.width;
            p.format.pageLength = landscape ? size.width : size.length;
            DefaultMargins(p);
            GoTo(p, LeftX(p), FirstBaseline(p));
            return;
        }
}

// Puts the gathered raster on the page as one band, if it has any area, and closes it. With no
// raster open it adds nothing.
void EndRaster(PclPrinter& p) {
    if (p.rasterOn && p.raster.height > 0 && p.raster.width > 0) AddGreyBand(p.head, p.raster);
    p.rasterOn = false;
    p.raster = GreyBand{};
}

void FormFeed(PclPrinter& p) {
    // The open raster belongs to the page being ejected, so its band must be added first.
    EndRaster(p);
    EjectPage(p.head);
    GoTo(p, LeftX(p), FirstBaseline(p));
}

void CarriageReturn(PclPrinter& p) { p.head.x = LeftX(p); }

void LineFeed(PclPrinter& p, double distance) {
    const double y = p.head.y + distance;
    // With 60 lines of 120 and the first baseline at 450, the last one is at 450 + 59 * 120 =
    // 7530, and a feed to 7650 ejects the page.
    const double lastBaseline = FirstBaseline(p) + (p.format.textLength - 1) * p.format.vmi;
    // Only forward moves eject; without such an eject the head keeps its column.
    if (y > lastBaseline + 0.01 && distance > 0)
        FormFeed(p);
    else
        MoveToLine(p.head, y);
}

void PrintByte(PclPrinter& p, std::uint8_t byte) {
    const double cell = p.font.hmi;
    const double right = p.format.logicalLeft + p.format.rightMargin;
    // The tolerance of 0.01 absorbs rounding, so a character ending just on the margin still fits.
    if (p.head.x + cell > right + 0.01) {
        if (!p.wrap) return; // past the right margin without wrap: the character is lost
        CarriageReturn(p);
        LineFeed(p, p.format.vmi);
    }
    char utf8[8];
    std::size_t length = 1;
    // The upper half is read as code page 437 whichever symbol set was selected.
    if (byte < 0x80) {
        utf8[0] = static_cast<char>(byte);
    } else {
        std::string text;
        platform::AppendUtf8(text, platform::Cp437ToUnicode(byte));
        length = std::min(text.size(), sizeof utf8);
        std::copy_n(text.data(), length, utf8);
    }
    PrintCharacter(p.head, std::string_view(utf8, length), cell);
}

// Printable ASCII from data on that fits before the right margin, printed at once; returns how
// many bytes it took (0: print the byte one at a time).
std::size_t PrintAsciiSpan(PclPrinter& p, const std::uint8_t* data, std::size_t count) {
    const double cell = p.font.hmi;
    const double room = p.format.logicalLeft + p.format.rightMargin + 0.01 - p.head.x;
    if (room < cell) return 0;
    // A pitch given absurdly fine makes the room hold more cells than any count (or a size).
    const double slots = room / cell;
    const std::size_t fits =
        slots >= static_cast<double>(count) ? count : static_cast<std::size_t>(slots);
    std::size_t n = 0;
    while (n < count && n < fits && data[n] >= 0x20 && data[n] < 0x7F) ++n;
    if (n > 0) PrintAscii(p.head, std::string_view(reinterpret_cast<const char*>(data), n), cell);
    return n;
}

void Reset(PclPrinter& p) {
    // Comes first because the band is what makes PagePrinted see a page that holds only a raster.
    EndRaster(p);
    if (PagePrinted(p)) EjectPage(p.head);
    p.format = PclFormat{};
    p.font = PclFont{};
    p.wrap = false;
    p.lineTermination = 0;
    p.pushed.clear();
    p.rasterDpi = 75;
    p.rasterSourceWidth = 0;
    // The order counts: the margins need the new font's column width, and the first position needs
    // the new margins.
    DefaultMargins(p);
    ApplyFont(p);
    GoTo(p, LeftX(p), FirstBaseline(p));
}

void ControlByte(PclPrinter& p, std::uint8_t byte) {
    const int lt = p.lineTermination;
    switch (byte) {
    case 13:
        CarriageReturn(p);
        if (lt == 1 || lt == 3) LineFeed(p, p.format.vmi);
        break;
    case 10:
        if (lt >= 2) CarriageReturn(p);
        LineFeed(p, p.format.vmi);
        break;
    case 12:
        NoteCode(p.head, "FF");
        FormFeed(p);
        if (lt >= 2) CarriageReturn(p);
        break;
    case 9: {
        NoteCode(p.head, "HT");
        const double every = p.font.hmi * 8;
        const double from = p.head.x - LeftX(p);
        // Whole stops counted in a double: a fine pitch far along the line has more of them
        // than any integer holds.
        p.head.x = LeftX(p) + (std::trunc(from / every + 1e-6) + 1) * every;
        break;
    }
    case 8:
        NoteCode(p.head, "BS");
        p.head.x = std::max(LeftX(p), p.head.x - p.font.hmi);
        break;
    case 14: NoteCode(p.head, "SO"); break; // the secondary font: drawn as the primary
    case 15: NoteCode(p.head, "SI"); break;
    default: break;
    }
}

// The value as a number; an empty value is 0.
double Number(const std::string& value) { return value.empty() ? 0 : std::strtod(value.c_str(), nullptr); }
// The sign itself carries meaning: +5 moves five units on from the head, 5 moves to place five. It
// is therefore tested on the text, as the number would not show it.
bool Relative(const std::string& value) { return !value.empty() && (value[0] == '+' || value[0] == '-'); }

// Builds names such as ESC &l#D, with # in place of the value, so that one command has one name
// whatever its value. A final @ is shown without it.
std::string CodeName(const PclPrinter& p, char final) {
    std::string name = "ESC ";
    name += p.parameterized;
    if (p.group) name += p.group;
    if (final != '@') name += '#';
    name += final;
    return name;
}

// Carries out one command of the sequence; false when it is not known.
bool Execute(PclPrinter& p, char final) {
    const double v = Number(p.value);
    // Limited first, since converting a double that an int cannot hold is undefined.
    const int n = static_cast<int>(std::max(-1e9, std::min(1e9, v)));
    const bool relative = Relative(p.value);
    PclFormat& f = p.format;
    PclFont& font = p.font;
    // The leading character, the group and the final letter make a key of three; a space stands
    // for a missing group, so ESC % 0 B is looked up as "% B".
    const char key[3] = {p.parameterized, p.group ? p.group : ' ', final};
    const std::string_view k(key, 3);
    if (final == 'W' && p.parameterized != '&' && p.parameterized != '%') {
        // Raster rows, font headers, patterns, palettes: data of the given length follows.
        p.dataLeft = static_cast<std::uint64_t>(std::max(0, n));
        // dataLeft is already set for any of these commands, known or not, so AfterCommand skips
        // the data in both cases.
        if (k == "*bW") {
            // A row sent without a start command opens a raster at the head's place.
            if (!p.rasterOn) {
                p.rasterOn = true;
                p.raster = {p.head.x, p.head.y, 0, 0};
            }
            // Without a source width a row is as wide as its bytes, eight dots each: 100 bytes at
            // 300 dots to the inch are 800 dots, or 1920 decipoints.
            const double rowWidth = p.rasterSourceWidth > 0 ? p.rasterSourceWidth
                                                            : static_cast<double>(p.dataLeft) * 8;
            // The band is as wide as its widest row, and each row adds one dot line to its height.
            p.raster.width = std::max(p.raster.width, rowWidth * Decipoints / p.rasterDpi);
            p.raster.height += Decipoints / p.rasterDpi;
            // The head moves down with the rows, so what follows the image starts below it.
            MoveToLine(p.head, p.head.y + Decipoints / p.rasterDpi);
        }
        return k == "*bW" || k == "(sW" || k == ")sW" || k == "*cW" || k == "*vW" ||
               k == "*oW" || k == "*gW" || k == "*mW" || k == "*lW" || k == "*iW" || k == "(fW";
    }
    if (k == "&pX") { // transparent print: the bytes are printed as characters
        // A count of 0 is dealt with in AfterCommand, which leaves this mode again at once.
        p.dataLeft = static_cast<std::uint64_t>(std::max(0, n));
        p.mode = PclPrinter::Mode::Transparent;
        return true;
    }
    if (k == "&nW" || k == "&bW") {
        p.dataLeft = static_cast<std::uint64_t>(std::max(0, n));
        return true;
    }
    if (k == "&lO") {
        // Values 2 and 3 are accepted as known but do not change the page.
        if (n == 0 || n == 1) SetPaper(p, f.pageSize, n == 1);
        return n >= 0 && n <= 3;
    }
    if (k == "&lA") { SetPaper(p, n, f.landscape); return true; }
    if (k == "&lP") {
        if (n > 0) {
            // The length is counted in lines of the present spacing: 66 lines of 120 make 7920
            // decipoints.
            f.pageLength = n * f.vmi;
            DefaultMargins(p);
        }
        return true;
    }
    if (k == "&lE") {
        f.topMargin = std::max(0, n) * f.vmi;
        // The top margin takes room from the lines, so their number is worked out again.
        SetTextLengthDefault(f);
        // The head follows the new first line only while the page is blank; after print it stays
        // where it is, and the change shows from the next page on.
        if (!PagePrinted(p)) MoveToLine(p.head, FirstBaseline(p));
        return true;
    }
    if (k == "&lF") { if (n > 0) f.textLength = n; return true; }
    if (k == "&lD") {
        // The value is lines to the inch: 6 gives 120 decipoints, and values outside 1 to 48 are
        // ignored.
        if (n > 0 && n <= 48) f.vmi = Decipoints / n;
        if (!PagePrinted(p)) MoveToLine(p.head, FirstBaseline(p));
        return true;
    }
    // A value of 8 gives 120 decipoints. Fractions count, and 0 is allowed: lines then fall on top
    // of each other.
    if (k == "&lC") { f.vmi = std::max(0.0, v) * 15; return true; } // 1/48"
    if (k == "&lL" || k == "&lS" || k == "&lX" || k == "&lH" || k == "&lM" || k == "&lU" ||
        k == "&lZ" || k == "&lG" || k == "&lT")
        return true; // perforation skip, duplex, copies, trays: nothing to show
    if (k == "&aL") {
        // Stops one column short of the right margin and is kept as a distance, so a later pitch
        // does not move it.
        f.leftMargin = std::min(std::max(0, n) * font.hmi, f.rightMargin - font.hmi);
        if (p.head.x < LeftX(p)) p.head.x = LeftX(p);
        return true;
    }
    if (k == "&aM") {
        // The value names the last column that may be printed, counted from 0, hence the added
        // one: 79 gives 80 columns, or 5760 at a width of 72.
        f.rightMargin = std::max((std::max(0, n) + 1) * font.hmi, f.leftMargin + font.hmi);
        return true;
    }
    // Absolute horizontal moves start from the logical left edge and not from the left margin, so
    // they can place text inside the margin. The next three commands differ only in their unit:
    // columns, decipoints and dots, where 300 dots make 720 decipoints.
    const double left = f.logicalLeft;
    if (k == "&aC") { p.head.x = std::max(left, relative ? p.head.x + v * font.hmi : left + v * font.hmi); return true; }
    if (k == "&aH") { p.head.x = std::max(left, relative ? p.head.x + v : left + v); return true; }
    if (k == "*pX") { p.head.x = std::max(left, relative ? p.head.x + v * Dot : left + v * Dot); return true; }
    // Absolute rows count from the first baseline, while the two commands after this one measure
    // from the top margin. None of them goes above the top of the sheet or ejects a page.
    if (k == "&aR") { MoveToLine(p.head, std::max(0.0, relative ? p.head.y + v * f.vmi : FirstBaseline(p) + v * f.vmi)); return true; }
    if (k == "&aV") { MoveToLine(p.head, std::max(0.0, relative ? p.head.y + v : f.topMargin + v)); return true; }
    if (k == "*pY") { MoveToLine(p.head, std::max(0.0, relative ? p.head.y + v * Dot : f.topMargin + v * Dot)); return true; }
    if (k == "&aP" || k == "&aG") return true;
    // The value is in 1/120 inch, so 12 gives a column of 72 decipoints, or 10 cpi.
    if (k == "&kH") { if (v > 0) font.hmi = v * 6; ApplyFont(p); return true; } // 1/120"
    if (k == "&kS") {
        font.pitch = n == 2 ? 16.67 : n == 4 ? 12 : 10;
        font.hmi = Decipoints / font.pitch;
        ApplyFont(p);
        return true;
    }
    // Values other than 0 to 3 leave the setting as it was.
    if (k == "&kG") { if (n >= 0 && n <= 3) p.lineTermination = n; return true; }
    // The value works in reverse: 0 turns wrapping on, anything else turns it off.
    if (k == "&sC") { p.wrap = n == 0; return true; }
    if (k == "&dD") { font.underline = true; ApplyFont(p); return true; }
    if (k == "&d@") { font.underline = false; ApplyFont(p); return true; }
    if (k == "&fS") {
        // A push onto a full stack and a pop from an empty one are both ignored.
        if (n == 0 && p.pushed.size() < MaxPushed) p.pushed.emplace_back(p.head.x, p.head.y);
        if (n == 1 && !p.pushed.empty()) {
            GoTo(p, p.pushed.back().first, p.pushed.back().second);
            p.pushed.pop_back();
        }
        return true;
    }
    if (k == "&fX" || k == "&fY") return true; // macros: not run here
    if (p.parameterized == '(' || p.parameterized == ')') {
        if (p.group == 0) return true; // a symbol set (8U, 10U) or a font by its number
        // Only the primary font is drawn, so commands for the secondary one are accepted without
        // effect.
        if (p.group == 's' && p.parameterized == ')') return true; // the secondary font
        // The pitch also sets the column width, which is what PrintByte advances by; a pitch of 12
        // gives 60 decipoints.
        if (k == "(sH") { if (v > 0) { font.pitch = v; font.hmi = Decipoints / v; } }
        else if (k == "(sV") { if (v > 0) font.heightPoints = v; }
        else if (k == "(sS") font.italic = n % 4 == 1;
        else if (k == "(sB") font.bold = n > 0;
        else if (k == "(sT") font.typeface = n;
        else if (k == "(sP") font.proportional = n == 1;
        else return false;
        ApplyFont(p);
        return true;
    }
    // The resolution is a divisor for the row sizes, so 0 and negative values are ignored.
    if (k == "*tR") { if (v > 0) p.rasterDpi = std::min(v, 2400.0); return true; }
    if (k == "*rA") {
        // Ends a raster still open, so that its band is kept before the new one takes its place.
        EndRaster(p);
        p.rasterOn = true;
        // A value of 1 starts the image at the head, any other value at the logical left edge.
        p.raster = {n == 1 ? p.head.x : f.logicalLeft, p.head.y, 0, 0};
        return true;
    }
    if (k == "*rB" || k == "*rC") { EndRaster(p); return true; }
    if (k == "*rS") { p.rasterSourceWidth = std::max(0.0, v); return true; }
    if (k == "*rT" || k == "*rF" || k == "*bM" || k == "*oQ" || k == "*gW") return true;
    // Skips rows at the raster resolution: 10 rows at 75 dots to the inch move the head down 96
    // decipoints.
    if (k == "*bY") { MoveToLine(p.head, p.head.y + std::max(0, n) * Decipoints / p.rasterDpi); return true; }
    // The rectangle's sides stay set until they are changed, so *cP can fill the same size again.
    // Here they come in dots, and in the H and V forms in decipoints.
    if (k == "*cA") { p.rectangleWidth = std::max(0.0, v) * Dot; return true; }
    if (k == "*cB") { p.rectangleHeight = std::max(0.0, v) * Dot; return true; }
    if (k == "*cH") { p.rectangleWidth = std::max(0.0, v); return true; }
    if (k == "*cV") { p.rectangleHeight = std::max(0.0, v); return true; }
    if (k == "*cP") {
        AddGreyBand(p.head, {p.head.x, p.head.y, p.rectangleWidth, p.rectangleHeight});
        return true;
    }
    if (k == "*cD" || k == "*cE" || k == "*cF" || k == "*cG" || k == "*vT" || k == "*vN" ||
        k == "*vO" || k == "*lO")
        return true;
    if (p.parameterized == '%') {
        if (final == 'B') p.mode = PclPrinter::Mode::Graphics; // HP-GL/2 up to the next ESC
        // X and A are known but change nothing here.
        return final == 'X' || final == 'A' || final == 'B';
    }
    return false;
}

void Unknown(PclPrinter& p, std::size_t length) {
    AddUnknownCode(p.unknown, p.seqOffset, p.sequence, length);
}

// Keeps the start of the sequence for the list of unknown codes; bytes past the limit are still
// carried out but not kept.
void KeepByte(PclPrinter& p, std::uint8_t byte) {
    if (p.sequence.size() < MaxSequenceKept) p.sequence += static_cast<char>(byte);
}

// Handles sequences of ESC and a single character, which take no value.
void TwoCharacter(PclPrinter& p, std::uint8_t byte) {
    p.mode = PclPrinter::Mode::Text;
    std::string name = "ESC ";
    name += ByteName(byte);
    switch (byte) {
    case 'E': Reset(p); break;
    // Clears both margins, back to the full width of the logical page.
    case '9': p.format.leftMargin = 0; p.format.rightMargin = p.format.pageWidth - 2 * p.format.logicalLeft; break;
    case '=': LineFeed(p, p.format.vmi / 2); break;
    case 'Y': case 'Z': case 'z': break; // display functions, self test
    default: Unknown(p, 2); return;
    }
    // Noted after the command has run, so the name of a reset goes to the page after the eject,
    // not to the one it ended.
    NoteCode(p.head, name);
}

bool IsValueByte(std::uint8_t byte) { return (byte >= '0' && byte <= '9') || byte == '.' || byte == '+' || byte == '-'; }

// Chooses how the next byte is read. Whether the sequence is over is stored, because data may come
// between this command and the next one of the same sequence.
void AfterCommand(PclPrinter& p, bool terminated) {
    p.sequenceEnded = terminated;
    p.value.clear();
    if (p.mode == PclPrinter::Mode::Transparent || p.mode == PclPrinter::Mode::Graphics) {
        // The byte reader takes one off the count before testing it for 0, so transparent mode
        // must not begin with a count of 0.
        if (p.dataLeft == 0 && p.mode == PclPrinter::Mode::Transparent) p.mode = PclPrinter::Mode::Text;
        return;
    }
    if (p.dataLeft > 0)
        p.mode = PclPrinter::Mode::Data;
    else
        p.mode = terminated ? PclPrinter::Mode::Text : PclPrinter::Mode::Value;
}

// Returns false when the byte ends the sequence without belonging to it (read it again).
bool ValueByte(PclPrinter& p, std::uint8_t byte) {
    if (IsValueByte(byte)) {
        KeepByte(p, byte);
        // Extra digits are dropped from the value but still read as part of the sequence.
        if (p.value.size() < MaxValueLength) p.value += static_cast<char>(byte);
        return true;
    }
    // A lower-case final letter ends a command but not the sequence. ESC &l6d2E runs D with 6 and
    // then E with 2, both in group l.
    const bool combined = byte >= 0x60 && byte <= 0x7E;
    const bool terminator = byte >= 0x40 && byte <= 0x5E;
    if (!combined && !terminator) {
        // Not PCL: the sequence ends short; what came is listed and the byte is text again.
        Unknown(p, p.sequence.size());
        p.mode = PclPrinter::Mode::Text;
        return false;
    }
    KeepByte(p, byte);
    // Lower case is moved to upper case, so Execute knows a single form of each command.
    const char final = static_cast<char>(terminator ? byte : byte - 0x20);
    // Set before the call, because Execute may itself choose transparent or graphics mode.
    p.mode = PclPrinter::Mode::Text;
    if (Execute(p, final)) {
        NoteCode(p.head, CodeName(p, final));
    } else {
        // An unknown command with W still carries data of its count: it is skipped.
        Unknown(p, p.sequence.size() + static_cast<std::size_t>(p.dataLeft));
    }
    AfterCommand(p, terminator);
    return true;
}

} // namespace

// The head must be started before the reset, which moves it and sets its style.
void StartPcl(PclPrinter& printer, PageSink sink) {
    printer = PclPrinter{};
    StartHead(printer.head, sink, 8.5, 11);
    Reset(printer);
}

// The printer holds all state between bytes, so a sequence or its data may be split between
// blocks. After break the byte counts as read; continue goes round without that step.
void FeedPcl(PclPrinter& p, const std::uint8_t* data, std::size_t count) {
    std::size_t i = 0;
    while (i < count) {
        const std::uint8_t byte = data[i];
        switch (p.mode) {
        case PclPrinter::Mode::Text:
            if (byte >= 0x20 && byte != 0x7F) {
                if (const std::size_t taken = PrintAsciiSpan(p, data + i, count - i)) {
                    i += taken;
                    continue;
                }
                PrintByte(p, byte);
            } else if (byte == Esc) {
                p.seqOffset = p.offset + i;
                p.sequence.assign(1, static_cast<char>(Esc));
                p.mode = PclPrinter::Mode::Escape;
            } else {
                ControlByte(p, byte);
            }
            break;
        case PclPrinter::Mode::Escape:
            KeepByte(p, byte);
            if (byte >= 0x21 && byte <= 0x2F) {
                p.parameterized = static_cast<char>(byte);
                p.group = 0;
                p.value.clear();
                p.mode = PclPrinter::Mode::Group;
            } else if (byte == Esc) {
                // A second ESC ends the first one, which is listed alone with a length of 1, and
                // opens a new sequence at its own place.
                p.sequence.pop_back();
                Unknown(p, 1);
                p.seqOffset = p.offset + i;
                p.sequence.assign(1, static_cast<char>(Esc));
            } else {
                TwoCharacter(p, byte);
            }
            break;
        case PclPrinter::Mode::Group:
            if (byte >= 0x60 && byte <= 0x7E) {
                KeepByte(p, byte);
                p.group = static_cast<char>(byte);
                p.mode = PclPrinter::Mode::Value;
                break;
            }
            if ((p.parameterized == '(' || p.parameterized == ')' || p.parameterized == '%') &&
                (IsValueByte(byte) || (byte >= 0x40 && byte <= 0x5E))) {
                p.mode = PclPrinter::Mode::Value; // a symbol set, font number or mode: no group
                continue;
            }
            // The byte fits no sequence: ESC and the character after it are listed, and this byte
            // is read again as text.
            Unknown(p, 2);
            p.mode = PclPrinter::Mode::Text;
            continue;
        case PclPrinter::Mode::Value:
            // The byte did not belong to the sequence, so it is read again, now as text.
            if (!ValueByte(p, byte)) continue;
            break;
        case PclPrinter::Mode::Data: {
            const std::uint64_t take = std::min<std::uint64_t>(p.dataLeft, count - i);
            p.dataLeft -= take;
            i += take;
            // After the data the sequence goes on if its last command ended in lower case.
            if (p.dataLeft == 0) p.mode = p.sequenceEnded ? PclPrinter::Mode::Text : PclPrinter::Mode::Value;
            continue;
        }
        case PclPrinter::Mode::Transparent:
            // Control bytes, ESC among them, are printed here as characters instead of being
            // obeyed.
            PrintByte(p, byte);
            if (--p.dataLeft == 0) p.mode = p.sequenceEnded ? PclPrinter::Mode::Text : PclPrinter::Mode::Value;
            break;
        case PclPrinter::Mode::Graphics:
            if (byte == Esc) {
                // The ESC is read again in text mode, where it opens the next sequence.
                p.mode = PclPrinter::Mode::Text;
                continue;
            }
            break;
        }
        ++i;
    }
    p.offset += count;
}

// Data cut short is not listed, since its command has already run.
void FinishPcl(PclPrinter& p) {
    if (p.mode == PclPrinter::Mode::Escape || p.mode == PclPrinter::Mode::Group ||
        p.mode == PclPrinter::Mode::Value)
        Unknown(p, p.sequence.size() + 1); // cut short: at least one byte more was due
    p.mode = PclPrinter::Mode::Text;
    // An image without an end command still gets its band before the last page is handed over.
    EndRaster(p);
    FinishHead(p.head);
}

} // namespace preview
