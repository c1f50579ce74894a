/*
 * Builds the whole help screen as one string, which the caller writes in a single call.
 */
#include "dobbrin/usage.h"

#include <string_view>

#include "dobbrin/run_state.h"

namespace dobbrin {

std::string UsageText() {
    // Views of constant text, so nothing is copied until the string is built. Banner also opens
    // the closing message, so both show the same name and version.
    const std::string_view lines[] = {
        "",
        "",
        "",
        Banner,
        "",
        "Dobbrin reads a file & inserts printer instructions from a Korvan data file",
        "wherever it finds a Korvan-style printer instruction.   It sends the result",
        "to a file or to the printer.  The instructions must be the same kind Korvan",
        "would accept at the command line,  but using only the first 2 characters of",
        "the instruction's name and preceded with a downslash: \"\\\"",
        "",
        "\tSyntax:\tDOBBRIN readfile [outfile] [/D datafile] [/B] [/Nn]",
        "\treadfile is the file to be read and printed.  You can use a",
        "\t        full drive:\\path spec, but no wildcards.",
        "\toutfile is the file or printer to which the output should go",
        "\t        (outfile defaults to PRN)",
        "\t/D datafile or /Ddatafile specifies the file of Korvan-style",
        "\t        printer data to) be used.  (Defaults to KORVAN.DAT)",
        "\t/B means \"Batch\" - runs without stopping to ask.  For use when",
        "\t        running from a BAT file.",
        "\t/Nn (where n is a number) means print n copies.  (Default is 1)",
        "",
    };
    std::string text;
    // Empty lines get the indent and CR LF too. With tab stops at every 8 columns, the three
    // spaces don't shift lines that begin with a tab: their text still starts at column 8.
    for (std::string_view line : lines) {
        text += "   ";
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace dobbrin
