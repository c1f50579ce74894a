/*
 * Looks for a file under the given name, then under its bare name, then in the PATH directories in
 * order. NextPathDir eats the path string from the front, and its "\" result ends both search
 * loops. FindOnPath only asks whether a candidate opens, while FindReadableOnPath uses
 * CheckReadable to tell a missing file from one that is there but does not open.
 */
#include "toolkit/path_search.h"

#include <algorithm>
#include <utility>

#include "platform/environment.h"
#include "platform/host_file.h"
#include "toolkit/files.h"

namespace toolkit {

std::string NextPathDir(std::string& path) {
    const std::size_t end = std::min(path.find(';'), path.size());
    std::string dir = path.substr(0, end);
    // Skips a whole run of separators: "C:\DOS;;D:" returns "C:\DOS\" and leaves "D:", which next
    // gives "D:\".
    const std::size_t rest = std::min(path.find_first_not_of(';', end), path.size());
    path.erase(0, rest);
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    return dir;
}

std::string_view BareName(std::string_view name) {
    // "/" separates as well as "\", as in every DOS name the platform resolves.
    const std::size_t cut = name.find_last_of("\\/:");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

bool FindOnPath(std::string& name) {
    if (TextFileExists(name)) return true;
    // The caller's name is overwritten here, so its directory part is lost even when the search
    // fails.
    name = std::string(BareName(name));
    if (TextFileExists(name)) return true;
    std::string path = platform::DosPath();
    if (path.empty()) return false;
    for (;;) {
        const std::string dir = NextPathDir(path);
        std::string candidate = dir + name;
        if (TextFileExists(candidate)) {
            name = std::move(candidate);
            return true;
        }
        // Checked after the candidate, so the root directory is still tried last.
        if (dir == "\\") return false;
    }
}

PathSearchResult CheckReadable(std::string_view name) {
    platform::DosFile file;
    const platform::Status opened = OpenForReading(file, name, false);
    if (opened) {
        (void)CloseFile(file);
        return {PathSearchResult::Found, {}};
    }
    // Asked only after a failed open, to separate Missing, which lets a search go on, from
    // Unreadable, which stops it.
    if (!platform::EntryExists(name)) return {PathSearchResult::Missing, {}};
    return {PathSearchResult::Unreadable, opened.Error()};
}

PathSearchResult FindReadableOnPath(std::string& name) {
    PathSearchResult result = CheckReadable(name);
    if (result.outcome != PathSearchResult::Missing) return result;
    name = std::string(BareName(name));
    result = CheckReadable(name);
    if (result.outcome != PathSearchResult::Missing) return result;
    std::string path = platform::DosPath();
    if (path.empty()) return result;
    for (;;) {
        const std::string dir = NextPathDir(path);
        std::string candidate = dir + name;
        result = CheckReadable(candidate);
        if (result.outcome != PathSearchResult::Missing) {
            name = std::move(candidate);
            return result;
        }
        if (dir == "\\") return result;
    }
}

} // namespace toolkit
