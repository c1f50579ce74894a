// The header of each input file: dates, the header model rebuilt, the line counts.
#pragma once

#include <string_view>

namespace vedrel {

// Before each input file: its date and time texts, the header model cleared and rebuilt by
// LocateHeader (or the default footer, or no header), the header and footer line counts of the
// first-page variant.
void SetupHeader(std::string_view inputName);
// Decides the header on the first call (the header choice); on every call reads the header
// file when the header comes from one, and says whether it did.
bool LocateHeader();

} // namespace vedrel
