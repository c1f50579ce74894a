/*
 * Reads printer data line by line into a PrinterData and updates the banner and the menu screen on
 * the way. LoadPrinterData opens the file and passes it to LoadPrinterDataFrom, where ReadLines
 * takes the first line as the title and hands each later one to the reader for its kind.
 * LoadedCategories serves as the cursor: a category line opens a category, and entries go into the
 * open one. The title has to come first, since its options set the notation in which codes are
 * parsed. The first error ends the reading and goes to FileListingBefore; otherwise FinishLoading
 * runs.
 */
#include "printerdata/loader.h"

#include <string>

#include "platform/dos_file.h"
#include "printerdata/code_notation.h"
#include "printerdata/program_state.h"
#include "toolkit/blink.h"
#include "toolkit/colour_block.h"
#include "toolkit/screen_buffer.h"
#include "toolkit/strings.h"

namespace printerdata {

namespace {

constexpr std::size_t BannerMax = 80;

// Tests ASCII ranges only, so the result does not change with the locale, and accented letters do
// not count as letters.
bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// s without its trailing characters that fail keep.
template <class Keep> void TrimTrailing(std::string& s, Keep keep) {
    while (!s.empty() && !keep(s.back()))
        s.pop_back();
}

// Both levels are tested, because program.Screen may be null and so may what it points at. The
// functions below use *program.Screen only behind this test.
bool MenuScreen() {
    return program.MenuMode && program.Screen != nullptr && *program.Screen;
}

// Splits the title at the first '$': "My Printer$HC" gives the name "My Printer" and switches on
// both modes, while other letters after the '$' are ignored. The flags are only ever switched on
// here, so one already set in data stays set.
void ReadTitleLine(PrinterData& data, std::string line) {
    TrimTrailing(line,
                 [](char c) { return c == '#' || c == '$' || c == '@' || IsLetterOrDigit(c); });
    std::string name = line;
    if (const std::size_t dollar = line.find('$'); dollar != std::string::npos) {
        name = line.substr(0, dollar);
        for (char option : line.substr(dollar + 1)) {
            if (option == 'H' || option == 'h') data.HexMode = true;
            if (option == 'C' || option == 'c') data.CharMode = true;
        }
    }
    name = std::string(toolkit::CutTo(name, PrinterNameMax));
    data.PrinterName = name.empty() ? std::string(UnnamedPrinter) : name;
    program.Banner += "for " + data.PrinterName + " ";
    // Cut after the name has been added, so when the banner grows past 80 characters it is the end
    // that is lost.
    program.Banner = std::string(toolkit::CutTo(program.Banner, BannerMax));
    program.TitleLine = program.Banner;
    if (MenuScreen())
        toolkit::PutCentred(*program.Screen, program.TitleLine, 1, toolkit::FrameAttr(), 0);
}

std::optional<DataError> ReadCategoryLine(PrinterData& data, std::string line) {
    // The test for zero keeps CategoryNo from being asked for number 0, which would index before
    // the array. As the place is given back before the limit is checked, an empty fourth category
    // can be replaced, while a fourth with entries refuses a fifth.
    if (data.LoadedCategories > 0 && data.CategoryNo(data.LoadedCategories).Count == 0)
        --data.LoadedCategories; // an empty category gives its place to the next
    if (data.LoadedCategories == MaxCategories)
        return DataError{DataFault::TooManyCategories, "Too many categories.  \"" +
                                                           data.CategoryNo(MaxCategories).Name +
                                                           "\" is the 4th."};
    ++data.LoadedCategories;
    TrimTrailing(line, [](char c) { return c == '@' || IsLetterOrDigit(c); });
    Category& category = data.CategoryNo(data.LoadedCategories);
    category.Name = std::string(toolkit::CutTo(line, NameMax));
    category.Count = 0;
    return std::nullopt;
}

// The checks before an entry is made; then the new entry.
std::optional<DataError> NewEntry(PrinterData& data, std::string_view dataFileName,
                                  Instruction*& entry) {
    if (data.LoadedCategories == 0)
        return DataError{DataFault::NoCategories, "No Categories in " + std::string(dataFileName) +
                                                      " or data found before 1st category"};
    Category& category = data.CategoryNo(data.LoadedCategories);
    if (category.Count == MaxEntries)
        return DataError{DataFault::TooManyEntries,
                         "Category #" + std::to_string(data.LoadedCategories) + " (" +
                             category.Name + ") has too many data"};
    // Counted before it is filled, so an entry whose codes are then refused already belongs to the
    // data and appears in a listing filed for that error.
    ++category.Count;
    entry = &data.Item(category.Count, data.LoadedCategories);
    return std::nullopt;
}

std::optional<DataError> ReadInstructionLine(PrinterData& data, std::string_view dataFileName,
                                             const std::string& line) {
    Instruction* entry = nullptr;
    if (std::optional<DataError> refused = NewEntry(data, dataFileName, entry)) return refused;
    const std::size_t equals = line.find('=');
    entry->Name = std::string(toolkit::CutTo(std::string_view(line).substr(0, equals), NameMax));
    // Taken from the line and not from the cut name, so a one-letter name brings the '=' with it:
    // "a=..." gets the key "A=".
    entry->Key = toolkit::UpperCase(toolkit::CutTo(line, 2));
    std::string text = line.substr(equals + 1);
    // These defaults must be set before ParseCodes is handed the entry, because it is the only
    // step here that can make the entry a Number or Chrs one.
    entry->Kind = ParamKind::TakesNothing;
    entry->ParamPos = NoParam;
    const Notation notation = NotationOf(data);
    if (!text.empty()) {
        if (auto bad = ParseCodes(text, entry->OnCodes, *entry, notation)) return bad;
        // ParseCodes takes what it has read off text, so whatever is left after the On codes is
        // parsed as the Off codes. With nothing left, OffCodes stays empty.
        if (!text.empty()) {
            if (auto bad = ParseCodes(text, entry->OffCodes, *entry, notation)) return bad;
        }
    }
    // Tested last so that it overrides the kind found while parsing. The whole string has to
    // match; a longer one that merely begins with KeyboardCodes keeps its kind.
    if (entry->OnCodes == KeyboardCodes) entry->Kind = ParamKind::TakesFromKbd;
    return std::nullopt;
}

// A subhead takes one of the category's 17 entries, and a category holding nothing but subheads
// counts as non-empty.
std::optional<DataError> ReadSubheadLine(PrinterData& data, std::string_view dataFileName,
                                         const std::string& line) {
    Instruction* entry = nullptr;
    if (std::optional<DataError> refused = NewEntry(data, dataFileName, entry)) return refused;
    entry->Key = std::string(SubheadKey);
    entry->Name = std::string(toolkit::CutTo(std::string_view(line).substr(1), NameMax));
    entry->State = EntryState::Silent;
    return std::nullopt;
}

std::optional<DataError> ReadLines(PrinterData& data, DataFile& file,
                                   std::string_view dataFileName) {
    // The title is read with false because the notation is not known until its options have been
    // seen; the lines after it are read with the CharMode it set.
    if (std::string title = ReadDataLine(file, false); !title.empty())
        ReadTitleLine(data, std::move(title));
    for (;;) {
        const std::string line = ReadDataLine(file, data.CharMode);
        // An empty result ends the loop both at the end of the data and after a failed read;
        // file.failed tells the two apart below.
        if (line.empty()) break;
        std::optional<DataError> bad;
        // Tested first, so "@a=b" is a subhead although it contains '='.
        if (line[0] == '@')
            bad = ReadSubheadLine(data, dataFileName, line);
        else if (line.find('=') != std::string::npos)
            bad = ReadInstructionLine(data, dataFileName, line);
        else
            bad = ReadCategoryLine(data, line);
        if (bad) return bad;
    }
    if (file.failed)
        return DataError{DataFault::Unreadable, "Can't read " + std::string(dataFileName)};
    return std::nullopt;
}

std::optional<DataError> FinishLoading(PrinterData& data) {
    // The two searches start from crossed defaults, 4 and 1, which remain only when no category
    // has entries; the comparison at the end relies on that. Counts of 5, 3, 0, 0 give 1 and 2.
    data.FirstCategory = MaxCategories;
    for (int c = 1; c <= MaxCategories; ++c) {
        if (data.CategoryNo(c).Count != 0) {
            data.FirstCategory = static_cast<std::uint8_t>(c);
            break;
        }
    }
    data.LastCategory = 1;
    for (int c = MaxCategories; c >= 1; --c) {
        if (data.CategoryNo(c).Count != 0) {
            data.LastCategory = static_cast<std::uint8_t>(c);
            break;
        }
    }
    if (MenuScreen()) toolkit::ShowScreenBuffer(*program.Screen);
    if (data.LastCategory < data.FirstCategory)
        return DataError{DataFault::NoData, "You have no data"};
    return std::nullopt;
}

} // namespace

std::optional<DataError> LoadPrinterDataFrom(PrinterData& data, DataSource source,
                                             std::string_view dataFileName, ListingWriter writer) {
    if (MenuScreen())
        toolkit::PutCentred(*program.Screen, "Getting printer data", 24,
                            toolkit::Highlight(toolkit::FrameAttr()), 78);
    DataFile file;
    file.source = source;
    if (std::optional<DataError> bad = ReadLines(data, file, dataFileName))
        return FileListingBefore(data, std::move(*bad), writer);
    // An error from here comes back without a listing being filed, as there are no entries to
    // list.
    return FinishLoading(data);
}

std::optional<DataError> LoadPrinterData(PrinterData& data, std::string_view dataFileName,
                                         ListingWriter writer) {
    platform::Result<platform::DosFile> opened =
        platform::OpenFile(dataFileName, platform::OpenMode::ReadOnly, 1);
    if (!opened) return DataError{DataFault::Unreadable, "Can't read " + std::string(dataFileName)};
    // Held in a variable so that the file is closed after success and failure alike.
    std::optional<DataError> result =
        LoadPrinterDataFrom(data, FileSource(opened.Value()), dataFileName, writer);
    (void)platform::Close(opened.Value());
    return result;
}

} // namespace printerdata
