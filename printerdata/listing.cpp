/*
 * Turns loaded printer data back into readable text and files it as KORVAN.LST. ListingText walks
 * the categories in order and builds the lines from small helpers, so the text can be made without
 * touching the disk; WriteListing then writes it and notes the success in program.
 * FileListingBefore is the loader's way in: it runs after an error has stopped the loading, so the
 * data it lists may end with a half-filled entry, and a listing that fails replaces the error that
 * led to it.
 */
#include "printerdata/listing.h"

#include "platform/dos_file.h"
#include "printerdata/code_notation.h"
#include "printerdata/program_state.h"
#include "toolkit/display.h"
#include "toolkit/drives.h"
#include "toolkit/strings.h"

namespace printerdata {

namespace {

constexpr std::string_view CrLf = "\r\n";
constexpr char Dq = '"';

void Line(std::string& out, std::string_view s) {
    out.append(s).append(CrLf);
}

// In character notation the pattern shown follows the number base: hex gives "\nn (hex numbers)"
// and decimal gives "\nnn (decimal numbers)".
std::string NotationLine(Notation notation) {
    const std::string style = notation.HexMode ? "hex" : "decimal";
    if (!notation.CharMode) return "Codes shown in " + style + " numbers.";
    return std::string("Codes shown in ") + "characters when possible, \\nn" +
           (notation.HexMode ? " (" : "n (") + style + " numbers) when necessary.";
}

std::string ParameterText(const Instruction& entry) {
    // Built for every entry but used only for Number and Chrs; for an entry without a parameter it
    // is made from NoParam and dropped.
    const std::string after =
        " after " + std::to_string(entry.ParamPos) + OrdinalSuffix(entry.ParamPos);
    switch (entry.Kind) {
    case ParamKind::Number:
        return "Number" + after;
    case ParamKind::Chrs:
        return std::to_string(entry.ParamSize) + " Chrs" + after;
    case ParamKind::TakesFromKbd:
        return "Takes from kbd ";
    case ParamKind::TakesNothing:
        break;
    }
    return "Takes nothing  ";
}

std::string OnCodesText(const Instruction& entry, Notation notation) {
    if (entry.OnCodes.empty()) return "none";
    const bool numeric = !notation.CharMode;
    const std::size_t count = entry.OnCodes.size();
    std::string out;
    // i counts from 1 so that after each byte it equals the number of bytes written, which is what
    // ParamPos holds. In numeric notation bytes a and b with a Number after 1 give a,#,b: the
    // marker brings the comma before it, and the last line of the loop adds the one after it.
    // NoParam (255) lies beyond the 40-byte limit, so it never matches.
    for (std::size_t i = 1; i <= count; ++i) {
        ShowCodeByte(static_cast<std::uint8_t>(entry.OnCodes[i - 1]), out, notation);
        if (i == entry.ParamPos) {
            if (entry.Kind == ParamKind::Number) {
                out += numeric ? ",#" : "#";
            } else {
                if (numeric) out += ',';
                out.append(entry.ParamSize, '$');
            }
        }
        if (numeric && i != count) out += ',';
    }
    return out;
}

std::string OffCodesText(const Instruction& entry, Notation notation) {
    if (!entry.OffCodes.empty()) {
        std::string out;
        for (std::size_t i = 0; i < entry.OffCodes.size(); ++i) {
            if (i > 0 && !notation.CharMode) out += ',';
            ShowCodeByte(static_cast<std::uint8_t>(entry.OffCodes[i]), out, notation);
        }
        return out;
    }
    // What is sent for Off instead.
    switch (entry.Kind) {
    case ParamKind::Number:
        return "on string w 0";
    case ParamKind::Chrs:
        // One "0" is fixed and the rest fill up to ParamSize, so 3 gives "000". The test keeps a
        // size of 0 from turning the subtraction into a huge count.
        return "on string w " + std::string(1, Dq) + "0" +
               std::string(entry.ParamSize > 1 ? entry.ParamSize - 1 : 0, '0') + Dq;
    default:
        return "none";
    }
}

// Columns start at 13, 19 and 37. A name has at most 12 characters and the bracketed two-character
// key takes 4, so both leave at least one blank before the next column.
std::string InstructionLine(const Instruction& entry, Notation notation) {
    std::string line = entry.Name;
    toolkit::PadTo(line, 13);
    line += "(" + entry.Key + ")";
    toolkit::PadTo(line, 19);
    line += ParameterText(entry);
    toolkit::PadTo(line, 37);
    line += "On: " + OnCodesText(entry, notation) + " / Off: " + OffCodesText(entry, notation);
    return line;
}

std::string SubheadLine(const Instruction& entry) {
    std::string line = "@" + entry.Name;
    toolkit::PadTo(line, 13);
    return line + "(" + std::string(SubheadKey) + ")" + "  Subhead Marker:   " + Dq +
           CentredSubhead(entry.Name) + Dq;
}

// One warning line for every entry before (row, category) whose key equals this one's.
void DuplicateWarnings(std::string& out, const PrinterData& data, int row, int category,
                       bool& warned) {
    // Only earlier entries are compared, so a pair is reported once, at its later member: of three
    // entries with one key, the second gets one warning and the third two. Subheads among the
    // earlier entries need no filter, because the loader takes any line starting with '@' as a
    // subhead and so no instruction it makes has the key "@@".
    const std::string& key = data.Item(row, category).Key;
    auto compare = [&](int r, int c) {
        const Instruction& earlier = data.Item(r, c);
        if (earlier.Key != key) return;
        Line(out, "   WARNING: " + key + " duplicates key of " + earlier.Name);
        warned = true;
    };
    for (int c = 1; c < category; ++c)
        for (int r = 1; r <= data.CategoryNo(c).Count; ++r)
            compare(r, c);
    for (int r = 1; r < row; ++r)
        compare(r, category);
}

// Serves the error message only; the file itself is created by its bare name. A root directory
// already ends in a backslash, so none is added there.
std::string ListingPath() {
    std::string path = toolkit::CurrentDir();
    if (path.empty() || path.back() != '\\') path += '\\';
    return path + std::string(ListingFileName);
}

} // namespace

std::string CentredSubhead(std::string_view name) {
    std::string centred(toolkit::CutTo(name, 18));
    // A single character becomes a rule across the whole width: "-" gives 18 dashes.
    if (centred.size() == 1) return std::string(18, centred[0]);
    // n is the current length, so its parity alternates the sides. "AB" gets its first blank in
    // front and ends with 8 on each side; "ABC" gets its first blank behind and ends with 7 in
    // front and 8 behind. An empty name becomes 18 blanks.
    for (std::size_t n = centred.size(); n < 18; ++n) {
        if (n % 2 == 1)
            centred += ' ';
        else
            centred.insert(centred.begin(), ' ');
    }
    return centred;
}

std::string ListingText(const PrinterData& data) {
    const Notation notation = NotationOf(data);
    std::string out;
    Line(out, "Title: " + data.PrinterName);
    Line(out, NotationLine(notation));
    if (notation.CharMode) {
        Line(out, std::string("Note: ") + Dq + "<Esc>" + Dq + " means Escape (ASCII " +
                      (notation.HexMode ? "1B hex)." : "27 decimal)."));
        Line(out, std::string("      (A real ") + Dq + "<Esc>" + Dq + " would show as " + Dq +
                      (notation.HexMode ? "<\\1B>" : "<\\027>") + Dq + ".)");
    }
    bool warned = false;
    // LoadedCategories includes the category still open when loading stopped, so its entries so
    // far are listed too.
    for (int c = 1; c <= data.LoadedCategories && c <= MaxCategories; ++c) {
        const Category& category = data.CategoryNo(c);
        Line(out, "");
        Line(out, "Category #" + std::to_string(c) + ": " + category.Name);
        for (int r = 1; r <= category.Count && r <= MaxEntries; ++r) {
            const Instruction& entry = data.Item(r, c);
            // Subheads skip the duplicate check, since they all share one key and would warn about
            // each other.
            if (IsSubhead(entry)) {
                Line(out, SubheadLine(entry));
                continue;
            }
            Line(out, InstructionLine(entry, notation));
            DuplicateWarnings(out, data, r, c, warned);
        }
    }
    if (warned) {
        Line(out, "");
        Line(out, "  WARNING: File may load but work incorrectly.  Only the first two letters");
        Line(out, "  of an identifier count, so each name should begin with a unique pair.");
    }
    return out;
}

std::optional<DataError> WriteListing(const PrinterData& data) {
    const std::string text = ListingText(data);
    platform::Result<platform::DosFile> created = platform::CreateFile(ListingFileName, 1);
    // Stays false when the file could not be created, so a failed create and a failed write take
    // the same error path.
    bool written = false;
    if (created) {
        written = platform::WriteBytes(*created, text).Ok();
        (void)platform::Close(*created); // a failed close is not reported
    }
    if (!written) {
        if (program.MenuMode && program.RedrawMenu != nullptr) program.RedrawMenu();
        toolkit::SetBlankWidth(78);
        return DataError{DataFault::ListingUnwritable, "Can't write " + ListingPath()};
    }
    program.ListingFiled = true;
    return std::nullopt;
}

DataError FileListingBefore(const PrinterData& data, DataError error, ListingWriter writer) {
    if (!ListingGoesFirst(error.fault) || writer == nullptr) return error;
    if (std::optional<DataError> unwritten = writer(data)) return *unwritten;
    return error;
}

} // namespace printerdata
