#include "toolkit/file_list.h"

#include "platform/find_file.h"
#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace toolkit {

namespace {

// Read-only and archive: with ordinary files always found, that is every plain file.
constexpr std::uint8_t ListAttributes = platform::AttrReadOnly | platform::AttrArchive;

} // namespace

std::string_view DirectoryPart(std::string_view pattern) {
    // "/" separates as well as "\", as in every DOS name the platform resolves.
    const std::size_t cut = pattern.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut + 1);
}

bool AppendFileList(std::string_view pattern, std::vector<std::string>& names) {
    pattern = CutTo(pattern, ListNameMax);
    if (pattern.find_first_of("*?") == std::string_view::npos) {
        platform::DosFile file;
        if (!OpenForReading(file, pattern, false)) return false;
        (void)CloseFile(file);
        names.emplace_back(pattern);
        return true;
    }
    const std::string_view directory = DirectoryPart(pattern);
    platform::FileSearch search;
    platform::Result<platform::FoundFile> found =
        platform::FindFirst(pattern, ListAttributes, search);
    if (!found) return false;
    for (; found; found = platform::FindNext(search)) {
        std::string name(directory);
        name += found->name;
        names.emplace_back(CutTo(name, ListNameMax));
    }
    return true;
}

} // namespace toolkit
