// The loaded printer-data file: a printer name, up to four categories of up to seventeen entries,
// each an instruction with the codes that switch it on and off, or a subhead that labels a group.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace printerdata {

inline constexpr int MaxCategories = 4;
inline constexpr int MaxEntries = 17;       // per category
inline constexpr std::size_t NameMax = 12;  // category and entry names
inline constexpr std::size_t CodesMax = 40; // OnCodes, OffCodes and ParamText
inline constexpr std::size_t PrinterNameMax = 18;
inline constexpr std::size_t DataLineMax = 80;
inline constexpr std::uint8_t NoParam = 255; // ParamPos of an entry without a parameter
inline constexpr std::string_view SubheadKey = "@@";
inline constexpr std::string_view UnnamedPrinter = "unnamed printer";
// OnCodes that are no bytes to send: the printer-initialisation signal, and codes the user types.
inline constexpr std::string_view InitSignal{"\0\0\0", 3};
inline constexpr std::string_view KeyboardCodes{"\0\0\0\0", 4};

enum class ParamKind : std::uint8_t { Number = 0, Chrs = 1, TakesFromKbd = 2, TakesNothing = 3 };
enum class EntryState : std::uint8_t { On = 0, Off = 1, Silent = 2 };

struct Instruction {
    std::string Key;  // first two characters of the name, upper-cased; "@@" for a subhead
    std::string Name; // up to 12 characters; a subhead's text
    ParamKind Kind = ParamKind::TakesNothing;
    std::uint8_t ParamPos = NoParam; // code bytes before the parameter
    std::uint8_t ParamSize = 0;      // Chrs: characters of the parameter; Number: the value chosen
    std::string ParamText;           // Chrs: the characters chosen in the menu
    EntryState State = EntryState::Silent;
    std::string OnCodes;  // up to 40 bytes, any byte value
    std::string OffCodes; // up to 40 bytes, possibly empty
};

struct Category {
    std::string Name; // up to 12 characters
    std::uint8_t Count = 0;
};

struct PrinterData {
    std::string PrinterName;
    bool HexMode = false;  // numbers in code strings are hexadecimal
    bool CharMode = false; // code strings use the character notation
    std::array<Category, MaxCategories> Categories;
    // Items[row - 1][category - 1]: the four entries of one menu row lie together.
    std::array<std::array<Instruction, MaxCategories>, MaxEntries> Items;
    std::uint8_t LoadedCategories = 0; // categories opened so far; the open one while loading
    std::uint8_t FirstCategory = 1, LastCategory = 1; // lowest and highest holding entries

    // Entry r (1..17) of category c (1..4).
    Instruction& Item(int row, int category) { return Items[row - 1][category - 1]; }
    const Instruction& Item(int row, int category) const { return Items[row - 1][category - 1]; }
    Category& CategoryNo(int c) { return Categories[c - 1]; }
    const Category& CategoryNo(int c) const { return Categories[c - 1]; }
};

// The program's printer data, filled once at start-up and kept for the whole run.
extern PrinterData printerData;

// Every category empty and nameless; every entry empty, TakesNothing, without a parameter
// (ParamPos 255, ParamSize 0) and Silent; no category loaded. The notation and the printer name
// are left as they are.
void ClearPrinterData(PrinterData& data);

bool IsSubhead(const Instruction& entry);

// codes with param inserted after its first pos bytes (at the end when pos is not less than its
// length). Nothing is cut: the result is as long as both together, so a parameter never pushes
// code bytes out of a code string.
std::string InsertParameter(std::string_view codes, std::uint8_t pos, std::string_view param);

} // namespace printerdata
