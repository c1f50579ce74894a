// Finding and loading the printer-data file whose instructions replace the markers.
#pragma once

#include <string>

namespace dobbrin {

// name with ".DAT" appended when it has no "." (no cut to 8 characters).
std::string WithDataExtension(std::string name);

// A name with a drive or a directory (":", "\" or "/") must exist under exactly that name; a bare
// name is looked for in the current directory and along PATH, and becomes the name found.
bool FindDataFile(std::string& name);

// Finds run.DataFileName (with its extension) and loads it into printerdata::printerData. Stops
// the program with "Can't find " + name when it is nowhere, "Seems to be no data in " + name when
// it cannot be read, and through LoaderError for the errors in its data.
void FindAndLoadData();

} // namespace dobbrin
