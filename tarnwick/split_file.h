// The split of the chosen file from start to end: the outputs, the band while it runs, the key
// that stops it, and the closing lines.
#pragma once

#include <string>

namespace tarnwick {

// The output name (OddName or EvenName) that names the input under any name (a link, a linked
// folder), or "" when none does.
std::string OutputThatIsInput();

// Creates OddName and, unless NoSplit, EvenName (an existing file is replaced). False when one
// cannot be made, or would be the input itself; nothing stays open then, an existing output
// keeps what it held and one this call made is removed again.
bool CreateOutputs();

// Opens the outputs, splits the input into them and ends the program with its closing lines.
[[noreturn]] void RunSplit();

} // namespace tarnwick
