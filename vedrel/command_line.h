// Vedrel's command line: [[$]filespec [outfilespec [headerfilespec|NONE] [BATCHMODE]]].
#pragma once

#include <string>
#include <vector>

namespace vedrel {

struct CommandLine {
    std::string InputName;    // empty when a list was named
    std::string ListName;     // after "$", up to 100 characters
    bool ListPending = false; // the first parameter named a list file
    std::string OutputName;
    std::string HeaderName; // ".HDR" added when it has no dot and is not "DEFAULT"
    bool BatchMode = false;
    bool NoInput = false; // the first parameter is "BATCHMODE"
};

// Each parameter trimmed of spaces and upper-cased, then read in order.
CommandLine ParseCommandLine(const std::vector<std::string>& params);

// Parses and puts the result into the run options and the header caption; "BATCHMODE" as the
// first parameter ends the run with "No input file mentioned.".
void ReadCommandLine(const std::vector<std::string>& params);

} // namespace vedrel
