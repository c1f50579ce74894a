/*
 * Tells whether a file can be split by opening it briefly to ask its size.
 */
#include "tarnwick/input_file.h"

#include "platform/dos_file.h"

namespace tarnwick {

std::optional<std::uint64_t> InputSize(std::string_view name) {
    platform::Result<platform::DosFile> opened =
        platform::OpenFile(name, platform::OpenMode::ReadOnly, 1);
    if (!opened) return std::nullopt;
    // The result is kept until the file is closed, so a failed size query leaves nothing open.
    const platform::Result<std::uint64_t> size = platform::SizeOf(*opened);
    (void)platform::Close(*opened);
    if (!size) return std::nullopt;
    return size.Value();
}

bool SplittableFile(std::string_view name) {
    return platform::IsRegularFile(name) && InputSize(name).has_value();
}

} // namespace tarnwick
