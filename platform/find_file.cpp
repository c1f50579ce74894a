/*
 * Runs a DOS wildcard search in one go: the pattern is split into directory and name part, the
 * directory is read to its end, and entries are filtered by name and then by attributes. The
 * survivors are sorted, given the host path their DOS name opens as, and moved into the caller's
 * FileSearch. FindNext only steps through that list without going back to the disk, so later
 * changes there do not show.
 */
#include "platform/find_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/dos_file.h"
#include "platform/dos_name.h"

namespace platform {

namespace {

bool SameChar(char a, char b) {
    auto upper = [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    };
    return upper(a) == upper(b);
}

// "*" any run, "?" one character; "?"s left over when the name ends stand for the blanks DOS
// pads a short name with, so they match nothing. Greedy with one back-tracking point: linear.
bool Glob(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || SameChar(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Lets the last "*" swallow one more character and retries: "A*C" on "ABCC" first
            // pairs C with the third character, runs out of pattern, then pairs it with the
            // fourth.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?'))
        ++p;
    return p == pattern.size();
}

bool WantedBy(std::uint8_t attr, std::uint8_t mask) {
    constexpr std::uint8_t askOnly = AttrHidden | AttrSystem | AttrDirectory;
    // Only these three bits can exclude an entry: a hidden directory (0x12) under mask 0x10 leaves
    // 0x02 and is rejected, while read-only and archive never matter.
    return (attr & askOnly & ~mask) == 0;
}

struct Candidate {
    FoundFile found;
    std::string hostName; // breaks ties between names that differ only in case
};

} // namespace

bool DosNameMatches(std::string_view pattern, std::string_view name) {
    std::size_t patternDot = pattern.rfind('.');
    if (patternDot == std::string_view::npos) return Glob(pattern, name);
    std::size_t nameDot = name.rfind('.');
    std::string_view nameBase = nameDot == std::string_view::npos ? name : name.substr(0, nameDot);
    std::string_view nameExt =
        nameDot == std::string_view::npos ? std::string_view() : name.substr(nameDot + 1);
    if (Glob(pattern.substr(0, patternDot), nameBase) &&
        Glob(pattern.substr(patternDot + 1), nameExt))
        return true;
    // "my.*" fails by parts, since the base is "my.notes", but matches "my.notes.txt" as one
    // string.
    return Glob(pattern, name);
}

Result<FoundFile> FindFirst(std::string_view pattern, std::uint8_t attrMask, FileSearch& search) {
    // Cleared before anything can fail, so FindNext after a failed search gives NoMoreFiles
    // instead of old matches.
    search = FileSearch{};
    std::size_t cut = pattern.find_last_of("\\/");
    std::string_view directory, namePattern;
    if (cut != std::string_view::npos) {
        // The separator stays with the directory: "\*.TXT" must give "\", as an empty directory
        // would mean the current one.
        directory = pattern.substr(0, cut + 1);
        namePattern = pattern.substr(cut + 1);
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        directory = pattern.substr(0, 2);
        namePattern = pattern.substr(2);
    } else {
        namePattern = pattern;
    }
    std::optional<std::string> hostDirectory =
        HostPathForExisting(directory.empty() ? "." : directory);
    if (!hostDirectory) return Failure{DosError::InvalidDrive, 0};
    DIR* stream = ::opendir(hostDirectory->c_str());
    if (stream == nullptr) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) return Failure{DosError::PathNotFound, err};
        return Failure{DosErrorFromErrno(err, DosError::PathNotFound), err};
    }
    // No volume labels on this side: a search for the label alone finds nothing.
    bool labelOnly = attrMask == AttrVolume;
    // Lets fstatat look entries up relative to the open directory; the descriptor belongs to
    // stream and ends with closedir.
    int directoryFd = ::dirfd(stream);
    std::vector<Candidate> candidates;
    // When false, the loop reads nothing and the empty list becomes FileNotFound, but a bad drive
    // or directory has already been reported as such.
    bool scan = !labelOnly && !namePattern.empty();
    while (const dirent* entry = scan ? ::readdir(stream) : nullptr) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !DosNameMatches(namePattern, name)) continue;
        std::uint8_t attr = name.front() == '.' ? AttrHidden : 0;
        if (!WantedBy(attr, attrMask)) continue;
        // Spares the stat for plain directories; links and entries of unknown type are settled by
        // the second check below.
        if (entry->d_type == DT_DIR && !WantedBy(AttrDirectory, attrMask)) continue;
        struct stat info {};
        // Flag 0 follows links, so a link to a folder is listed as a directory.
        if (::fstatat(directoryFd, entry->d_name, &info, 0) != 0)
            continue; // gone, or a dangling link
        if (S_ISDIR(info.st_mode)) {
            attr |= AttrDirectory;
        } else if (S_ISREG(info.st_mode)) {
            attr |= AttrArchive;
        } else {
            attr |= AttrSystem; // devices, pipes and sockets are not files to read through
        }
        if ((info.st_mode & 0222) == 0) attr |= AttrReadOnly;
        // Asked again because the directory and system bits are known only after the stat.
        if (!WantedBy(attr, attrMask)) continue;
        Candidate candidate;
        candidate.found.name = DosUpper(name);
        candidate.found.attr = attr;
        candidate.found.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
        candidate.found.dosTime =
            PackDosDateTime(LocalDateTimeOf(static_cast<std::int64_t>(info.st_mtime)));
        candidate.hostName = entry->d_name;
        candidates.push_back(std::move(candidate));
    }
    ::closedir(stream);
    if (candidates.empty()) return Failure{DosError::FileNotFound, 0};
    // Puts names that differ only in case side by side, as the grouping below needs, and makes the
    // order independent of readdir.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.found.name != b.found.name) return a.found.name < b.found.name;
        return a.hostName < b.hostName;
    });
    // Entries that differ only in case share their DOS name, which opens as the entry spelt
    // exactly so, else as the first of them in byte order (the first of the group here).
    for (std::size_t first = 0; first < candidates.size();) {
        std::size_t end = first + 1;
        while (end < candidates.size() &&
               candidates[end].found.name == candidates[first].found.name)
            ++end;
        // "Notes.txt" and "notes.txt" both show as NOTES.TXT and both get the path of "Notes.txt",
        // because "N" sorts before "n".
        std::string opens = candidates[first].hostName;
        for (std::size_t i = first; i < end; ++i)
            if (candidates[i].hostName == candidates[i].found.name) opens = candidates[i].hostName;
        const std::string path = hostDirectory->empty() || hostDirectory->back() == '/'
                                     ? *hostDirectory + opens
                                     : *hostDirectory + '/' + opens;
        for (std::size_t i = first; i < end; ++i)
            candidates[i].found.hostPath = path;
        first = end;
    }
    search.matches.reserve(candidates.size());
    for (Candidate& candidate : candidates)
        search.matches.push_back(std::move(candidate.found));
    // Match 0 is returned here, so FindNext goes on from 1.
    search.next = 1;
    return search.matches.front();
}

Result<FoundFile> FindNext(FileSearch& search) {
    if (search.next >= search.matches.size()) return Failure{DosError::NoMoreFiles, 0};
    return search.matches[search.next++];
}

} // namespace platform
