// Header definition files: reading one and applying its directives to the header model and the
// page settings; the block header file; the identity file ZEM.ID.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vedrel/text_lines.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

// Reads and applies a header file. A file that cannot be opened or is empty changes nothing.
void ReadHeaderFile(std::string_view name);
// The same for a header text already open (a file, or bytes in memory in tests and fuzz targets):
// every line, with "{.U" answers taken as the next line, and its directives applied.
void ReadHeaderText(TextLines& lines);
// One line of a header file: its "{.U" question, then its header and its footer directives.
void ApplyHeaderLine(std::string line);
// Applies one directive (the text after "{.H" / "{.F" up to "}", cut to 80) to block.
void ApplyDirective(std::string_view directive, Block block);
// The block header files a header file names in its "@" and "@@" directives (spaces dropped),
// read before the header is applied, so the output is never made over one of them.
std::vector<std::string> BlockHeaderNames(std::string_view headerFile);
// ZEM.ID's first line (up to 80) into IdString, or a single space when there is none.
void LoadIdentity();

} // namespace vedrel
