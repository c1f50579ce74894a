// The date and time stamp of a file, as DOS keeps it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_file.h"

namespace toolkit {

// The packed DOS stamp (date in the high word, time in the low word) split into its fields;
// seconds come in steps of two.
platform::DosDateTime UnpackDosDateTime(std::uint32_t packed);

// Year, month, day, hour, minute and second of the named file's DOS time stamp; all six 0 when
// the file cannot be opened.
platform::DosDateTime ReadFileDate(std::string_view name);

} // namespace toolkit
