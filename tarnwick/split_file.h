// The split of the chosen file from start to end: the outputs, the band while it runs, the key
// that stops it, and the closing lines.
#pragma once

namespace tarnwick {

// Creates OddName and, unless NoSplit, EvenName (an existing file is replaced). False when one
// cannot be made, or would be the input itself; nothing stays open then.
bool CreateOutputs();

// Opens the outputs, splits the input into them and ends the program with its closing lines.
[[noreturn]] void RunSplit();

} // namespace tarnwick
