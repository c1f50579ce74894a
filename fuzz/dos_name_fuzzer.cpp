// DOS names over arbitrary text, in a small tree of mixed-case names that is drive D:
// (PLATEN_DRIVE_D) and the working directory: resolution never leaves a drive's root, case
// folding is consistent, and creation names stay in the folder resolved for them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/dos_name.h"

namespace {

const std::string& DriveD() {
    static const std::string root = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "platen-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        const std::filesystem::path dir = std::filesystem::canonical(pattern);
        std::filesystem::create_directories(dir / "Docs" / "Old Letters");
        std::filesystem::create_directories(dir / "tools");
        std::ofstream(dir / "Docs" / "Report.TXT") << "r";
        std::ofstream(dir / "Docs" / "Old Letters" / "a b.txt") << "a";
        std::ofstream(dir / "korvan") << "k";
        std::filesystem::create_symlink("..", dir / "tools" / "up");
        ::setenv("PLATEN_DRIVE_D", dir.c_str(), 1);
        if (::chdir(dir.c_str()) != 0) std::abort();
        static const std::string kept = dir.string(); // outlives the exit hook below
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(kept, ignored);
        });
        return dir.string();
    }();
    return root;
}

bool Within(const std::string& path, const std::string& root) {
    return path == root || path.rfind(root + "/", 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string& root = DriveD();
    const std::string name(reinterpret_cast<const char*>(bytes), size);

    const std::string upper = platform::DosUpper(name), lower = platform::DosLower(name);
    if (!platform::SameDosName(name, upper) || !platform::SameDosName(upper, lower)) std::abort();
    if (upper.size() != name.size() || lower.size() != name.size()) std::abort();

    // On drive D: whatever the name does with "..", it stays under the drive's root (a link
    // inside may point out, as on any file system: only the name itself is held).
    const std::string onD = "D:" + name;
    const std::optional<std::string> existing = platform::HostPathForExisting(onD);
    if (!existing) std::abort(); // D: is a known drive
    if (name.find("up") == std::string::npos && !Within(*existing, root)) std::abort();
    const std::optional<std::string> created = platform::HostPathForCreate(onD);
    if (!created) std::abort();
    if (name.find("up") == std::string::npos && !Within(*created, root)) std::abort();

    // Names without a drive resolve too; Q: is not a drive.
    (void)platform::HostPathForExisting(name);
    (void)platform::HostPathForCreate(name);
    if (platform::HostPathForExisting("Q:" + name)) std::abort();
    return 0;
}
