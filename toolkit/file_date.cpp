#include "toolkit/file_date.h"

#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace toolkit {

platform::DosDateTime UnpackDosDateTime(std::uint32_t packed) {
    const auto date = static_cast<std::uint16_t>(packed >> 16);
    const auto time = static_cast<std::uint16_t>(packed);
    platform::DosDateTime when;
    when.year = static_cast<std::uint16_t>(1980 + (date >> 9));
    when.month = static_cast<std::uint16_t>((date >> 5) & 0x0F);
    when.day = static_cast<std::uint16_t>(date & 0x1F);
    when.hour = static_cast<std::uint16_t>(time >> 11);
    when.minute = static_cast<std::uint16_t>((time >> 5) & 0x3F);
    when.second = static_cast<std::uint16_t>((time & 0x1F) * 2);
    return when;
}

platform::DosDateTime ReadFileDate(std::string_view name) {
    const std::string_view cut = CutTo(name, FileNameMax);
    // The stamp counts only for a file that opens, as the DOS call works on an open handle.
    if (!TextFileExists(cut)) return {};
    const platform::Result<platform::DosDateTime> when = platform::FileDateTime(cut);
    if (!when) return {};
    // Through the packed form, so the fields have the stamp's own two-second steps.
    return UnpackDosDateTime(platform::PackDosDateTime(when.Value()));
}

} // namespace toolkit
