// Asking for the input and the output file, and checking a name before it is taken.
#pragma once

#include <string>
#include <string_view>

namespace vedrel {

enum class FileRole { Input, Output };

// Whether name can be used: an input (a "$" list, a wildcard, or one text file, found along
// the PATH when it names no directory) or an output (created or emptied; never a file that is
// read in this run).
bool CheckFile(std::string& name, FileRole role);

// The caption at (row, column 2) and the name edited at column 20 until it passes the check;
// true when a name results, false for an empty name or Esc. For the output, an empty name
// becomes the name proposed from the input. In batch mode nothing is asked: a missing name
// ends the run with "No such file", one that fails the check with "Can't open " + name.
bool AskFile(std::string_view caption, std::string& name, int row, FileRole role);

} // namespace vedrel
