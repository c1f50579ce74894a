// The date and time stamp of a file, as DOS keeps it.
#pragma once

#include <string_view>

#include "platform/dos_file.h"

namespace toolkit {

// Year, month, day, hour, minute and second of the named file's DOS time stamp (seconds in
// its steps of two); all six 0 when the file cannot be opened.
platform::DosDateTime ReadFileDate(std::string_view name);

} // namespace toolkit
