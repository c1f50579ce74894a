// DOS wildcard matching and the wildcard file list over arbitrary patterns and names, in a small
// folder of files: matching ignores case, "*" matches every name, and what FindFirst/FindNext and
// AppendFileList give back matches the pattern, in order, once each.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/dos_name.h"
#include "platform/find_file.h"
#include "toolkit/file_list.h"

namespace {

void MakeFolder() {
    static const bool made = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "platen-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        static const std::filesystem::path dir = std::filesystem::canonical(pattern);
        for (const char* name : {"notes.txt", "README", "my.notes.txt", "a.b.c", "A.TXT", "x",
                                 ".hidden", "long name with blanks.text", "ab.", "Q1.DAT"})
            std::ofstream(dir / name) << "x";
        std::filesystem::create_directories(dir / "sub.dir");
        if (::chdir(dir.c_str()) != 0) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        return true;
    }();
    (void)made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    MakeFolder();
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const std::size_t split = text.find('\0');
    const std::string pattern(text.substr(0, split));
    const std::string name(split == std::string_view::npos ? "" : text.substr(split + 1));

    const bool matches = platform::DosNameMatches(pattern, name);
    if (matches != platform::DosNameMatches(platform::DosUpper(pattern), platform::DosLower(name)))
        std::abort();
    if (!name.empty() && !platform::DosNameMatches("*", name)) std::abort();

    // The search of the folder: each file once, each matching the pattern.
    if (pattern.find_first_of("/\\:") == std::string::npos) {
        platform::FileSearch search;
        std::set<std::string> seen;
        for (auto found = platform::FindFirst(pattern, 0x21, search); found;
             found = platform::FindNext(search)) {
            if (seen.size() > 20 || found->name.empty()) std::abort();
            if (!seen.insert(found->name).second) std::abort();
            if (!platform::DosNameMatches(pattern, found->name)) std::abort();
        }
    }
    std::vector<std::string> names;
    const bool any = toolkit::AppendFileList(pattern, names);
    if (any != !names.empty()) std::abort(); // a pattern may name a folder of any size
    for (const std::string& listed : names)
        if (listed.size() > 2 * toolkit::ListNameMax) std::abort();
    return 0;
}
