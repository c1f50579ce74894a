/*
 * Turns DOS names with drive letters, either slash and any letter case into host paths. Resolve
 * does the work for both public lookups: it picks the drive's root, lists the components from the
 * working directory and the name, and then matches each typed component against the real directory
 * entries. CurrentHostLocation and DriveRoot tell it which part of the host tree a drive stands
 * for. The working directory is asked for afresh at each lookup, so a change of directory takes
 * effect at the next name.
 */
#include "platform/dos_name.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/environment.h"

namespace platform {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Join(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string path = dir;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

bool EntryExists(const std::string& path) {
    struct stat info {};
    // lstat counts a symbolic link that points nowhere as an entry, so its name is not taken for a
    // free one.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string WorkingDirectory() {
    std::vector<char> buffer(256);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
        // Only a buffer that is too small is worth another try; any other error, such as a removed
        // directory, gives an empty string.
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
}

// The spelling under which name is present in dir: exactly, else the first (in byte order) of
// the entries that differ only in case. A trailing dot is DOS's empty extension ("README.").
std::optional<std::string> FindEntry(const std::string& dir, std::string_view name) {
    if (EntryExists(Join(dir, name))) return std::string(name);
    std::optional<std::string> best;
    if (DIR* stream = ::opendir(dir.empty() ? "." : dir.c_str())) {
        while (const dirent* entry = ::readdir(stream)) {
            if (!SameDosName(entry->d_name, name)) continue;
            // readdir has no fixed order, so the smallest spelling is kept to make the answer
            // repeatable: for "readme", README wins over Readme.
            if (!best || std::strcmp(entry->d_name, best->c_str()) < 0) best = entry->d_name;
        }
        ::closedir(stream);
    }
    if (best) return best;
    std::string_view stem = name;
    while (stem.size() > 1 && stem.back() == '.')
        stem.remove_suffix(1);
    // The stem has no trailing dot left, so this recursion goes one level deep at most. "..."
    // shrinks to "." and is refused, as that would name the directory itself.
    if (stem.size() < name.size() && stem != "." && stem != "..") return FindEntry(dir, stem);
    return std::nullopt;
}

bool EndsWithExe(std::string_view name) {
    // More than four characters are required, so that taking off the extension leaves a name to
    // look for.
    return name.size() > 4 && SameDosName(name.substr(name.size() - 4), ".EXE");
}

struct PathPart {
    std::string name;
    bool fromUser = true; // false for components taken from the working directory
};

std::optional<std::string> Resolve(std::string_view dosName, bool forCreate) {
    if (dosName.empty()) return std::string();
    HostLocation here = CurrentHostLocation();
    char drive = here.drive;
    std::string_view rest = dosName;
    // "D:X.TXT" without a slash starts at D's root unless D is the current drive, because only the
    // current drive has a working directory here.
    if (rest.size() >= 2 && rest[1] == ':' && IsAsciiLetter(rest[0])) {
        drive = AsciiUpper(rest[0]);
        rest.remove_prefix(2);
    }
    std::string root;
    if (drive == here.drive) {
        root = here.root;
    } else if (auto driveRoot = DriveRoot(drive)) {
        root = *driveRoot;
    } else {
        return std::nullopt;
    }

    std::vector<PathPart> parts;
    bool absolute = !rest.empty() && IsSeparator(rest.front());
    if (!absolute && drive == here.drive) {
        if (here.cwd.empty()) {
            root = "."; // no working directory to name: let the host resolve relative to it
        } else {
            // With root "/data/d" and working directory "/data/d/work/in" this leaves "/work/in",
            // which becomes the components work and in.
            std::string_view below =
                std::string_view(here.cwd).substr(std::min(root.size(), here.cwd.size()));
            for (std::size_t start = 0; start < below.size();) {
                std::size_t end = below.find('/', start);
                if (end == std::string_view::npos) end = below.size();
                if (end > start)
                    parts.push_back({std::string(below.substr(start, end - start)), false});
                start = end + 1;
            }
        }
    }
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        std::string_view part = rest.substr(start, end - start);
        if (part == "..") {
            // The step back is made on the text alone: "SUB\..\A.TXT" becomes A.TXT whether or not
            // SUB exists.
            if (!parts.empty()) parts.pop_back(); // DOS stops at the root
        } else if (!part.empty() && part != ".") {
            parts.push_back({std::string(part), true});
        }
        start = end + 1;
    }

    std::string exact = root;
    for (const PathPart& part : parts)
        exact = Join(exact, part.name);
    // A name that exists exactly as typed needs no directory search, and a bare root has nothing
    // to look up.
    if (parts.empty() || EntryExists(exact)) return exact;

    std::string path = root;
    bool present = true; // every component so far exists, so the next one can be looked up
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PathPart& part = parts[i];
        bool last = i + 1 == parts.size();
        if (!part.fromUser) {
            // These names came from the host in their real spelling, so no case matching is done
            // on them.
            path = Join(path, part.name);
            continue;
        }
        std::optional<std::string> spelling = present ? FindEntry(path, part.name) : std::nullopt;
        // When opening, a last component TOOL.EXE that is absent may also match an entry such as
        // "tool", so a program without the extension is found. Creating leaves this out, since it
        // would overwrite that other file.
        if (!spelling && present && last && !forCreate && EndsWithExe(part.name))
            spelling = FindEntry(path, std::string_view(part.name).substr(0, part.name.size() - 4));
        if (!spelling && last && forCreate) {
            std::string_view stem = part.name;
            while (stem.size() > 1 && stem.back() == '.')
                stem.remove_suffix(1);
            // With working directory /home/u on the current drive and an entry docs in it,
            // creating "Docs\NEW.TXT" gives /home/u/docs/new.txt. An existing file keeps its
            // spelling, because FindEntry has found it already.
            spelling = DosLower(stem);
        }
        // Later components are no longer searched for, and a missing directory keeps its typed
        // name, so the host call fails on that path with ENOENT.
        if (!spelling) present = false;
        path = Join(path, spelling ? *spelling : part.name);
    }
    return path;
}

} // namespace

bool SameDosName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

std::string DosUpper(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = AsciiUpper(c);
    return folded;
}

std::string DosLower(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = AsciiLower(c);
    return folded;
}

std::optional<std::string> DriveRoot(char letter) {
    if (!IsAsciiLetter(letter)) return std::nullopt;
    letter = AsciiUpper(letter);
    if (letter == 'C') return std::string("/");
    std::string setting = GetEnv(std::string("PLATEN_DRIVE_") + letter);
    if (setting.empty()) return std::nullopt;
    struct stat info {};
    // A setting that names no directory counts as no drive at all.
    if (::stat(setting.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    // The real path, so that the working directory can be recognised as lying under it.
    if (char* real = ::realpath(setting.c_str(), nullptr)) {
        setting = real;
        std::free(real);
    }
    return setting;
}

HostLocation CurrentHostLocation() {
    HostLocation here;
    here.cwd = WorkingDirectory();
    if (here.cwd.empty()) return here;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (letter == 'C') continue;
        std::optional<std::string> root = DriveRoot(letter);
        // The longest root that holds the working directory wins: with D at /data and E at
        // /data/e, the directory /data/e/x is on E. Of two drives with the same root the earlier
        // letter is kept.
        if (!root || root->size() <= here.root.size()) continue;
        // The character behind the root must be a slash, or /database would count as lying under
        // /data. It can be read because equality was tested first, so a directory that matches
        // here is longer than the root.
        bool under = here.cwd == *root || (here.cwd.compare(0, root->size(), *root) == 0 &&
                                           (root->back() == '/' || here.cwd[root->size()] == '/'));
        if (under) {
            here.drive = letter;
            here.root = *root;
        }
    }
    return here;
}

// A path is returned even when nothing exists there; no value means only that the drive is
// unknown.
std::optional<std::string> HostPathForExisting(std::string_view dosName) {
    return Resolve(dosName, false);
}

std::optional<std::string> HostPathForCreate(std::string_view dosName) {
    return Resolve(dosName, true);
}

} // namespace platform
