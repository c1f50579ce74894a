// Dobbrin's command line: DOBBRIN readfile [outfile] [/D datafile] [/B] [/Nn], any case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dobbrin {

struct CommandLine {
    bool ShowUsage = false; // no arguments, or a "?" in readfile
    std::string ReadFile;   // argument 1, upper-cased
    // Every word that names an output, upper-cased and trimmed, in order: each is opened in
    // turn and a later one replaces an earlier one.
    std::vector<std::string> OutWords;
    std::optional<std::string> DataFileName; // the last /D; "" for a /D with nothing after it
    bool Batch = false;                      // /B
    std::optional<std::int16_t> Copies;      // the last /N with a valid count
};

// Sorts the arguments (argv without the program name). Never fails: what is wrong with a word
// shows when it is used. A word that is a host path ("/boot/x.prn", "notes/out.txt") is an
// output, never a switch.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// A valid 16-bit integer: an optional sign and decimal digits, from -32768 to 32767.
std::optional<std::int16_t> CopyCount(std::string_view text);

// What an output word names.
enum class OutKind : std::uint8_t {
    BiosPort,   // LPT1..LPT9: the BIOS port, LPT1 being port 0
    DosPrinter, // PRN: the DOS standard printer
    File,       // any other name: a file created afresh
    NoSuchPort, // four characters "LPT" and something other than a digit 1 to 9
};
struct OutChoice {
    OutKind Kind = OutKind::DosPrinter;
    std::uint8_t PortNo = 0;
};
OutChoice ClassifyOutWord(std::string_view word);

} // namespace dobbrin
