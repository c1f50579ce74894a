// Korvan's command line: KORVAN [datafile] [+XY[\n]] [-XY[\n]] ... [/Q]. XY are the first two
// letters of an instruction's name, n an optional decimal parameter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

inline constexpr std::size_t ArgumentMax = 80; // every argument is cut to this
inline constexpr std::size_t ParamMax = 40;
inline constexpr std::string_view DefaultDataFileName = "KORVAN.DAT";

// One instruction argument, in argument order.
struct CommandEntry {
    std::string Key;      // two characters, compared with the Key of each instruction
    bool TurnOff = false; // the argument began with "-" rather than "+"
    std::string Param;    // parameter digits, possibly empty
    bool operator==(const CommandEntry&) const = default;
};

// What the command line fills in.
struct CommandLine {
    std::string DataFileName{DefaultDataFileName};
    std::vector<CommandEntry> CommandList;
    bool Quiet = false; // /Q
};

// Reads all arguments (each upper-cased, letters a-z only, and cut to 80 characters; an empty
// argument, which a DOS command line cannot hold, is passed over). An argument 1 that does not
// begin with "+", "-" or "/" names the data file (".DAT" added to its first 8 characters when
// it has no "."); a first argument that is a host path is the data file whole, never cut
// (HostDataFileNameOf). After it, "+XY"/"-XY" arguments are appended to CommandList, "/Q" sets
// Quiet, anything else is ignored. True when at least one instruction argument was found;
// without arguments nothing changes.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line);

// The entry of one instruction argument s (upper-cased, with its sign): the key is the two
// characters after the sign, a space standing for a missing second character or a second "+"
// or "-"; the parameter is what follows the first "\" and then the first "/" (when there is
// either), without non-digits at its ends, cut to 40 characters.
CommandEntry ParseInstructionArgument(std::string_view s);

// The data-file name of argument 1 (already upper-cased): as it is when it holds a ".", else
// its first 8 characters and ".DAT".
std::string DataFileNameOf(std::string_view argument);
// The data-file name of a first argument that is a host path ("/srv/printers/laserjet"): the
// whole path upper-cased, with ".DAT" when its last part has no ".".
std::string HostDataFileNameOf(std::string_view path);

} // namespace korvan
