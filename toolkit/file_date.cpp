#include "toolkit/file_date.h"

#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace toolkit {

platform::DosDateTime ReadFileDate(std::string_view name) {
    const std::string_view cut = CutTo(name, FileNameMax);
    // The stamp counts only for a file that opens, as the DOS call works on an open handle.
    if (!TextFileExists(cut)) return {};
    const platform::Result<platform::DosDateTime> when = platform::FileDateTime(cut);
    if (!when) return {};
    // Through the packed form, so the fields have the stamp's own two-second steps.
    return platform::UnpackDosDateTime(platform::PackDosDateTime(when.Value()));
}

} // namespace toolkit
