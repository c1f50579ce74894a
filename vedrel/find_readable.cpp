/*
 * Looks for a readable file in stages, going on only while the answer is Missing. Check sorts each
 * candidate, and a Refused one stops the search just as a Readable one does.
 */
#include "vedrel/find_readable.h"

#include <utility>

#include "platform/environment.h"
#include "platform/file_identity.h"
#include "toolkit/path_search.h"

namespace vedrel {

namespace {

enum class Candidate { Readable, Missing, Refused };

Candidate Check(const std::string& name) {
    if (platform::IsSpecialFile(name)) return Candidate::Refused;
    switch (toolkit::CheckReadable(name).outcome) {
    case toolkit::PathSearchResult::Found:
        return Candidate::Readable;
    case toolkit::PathSearchResult::Missing:
        return Candidate::Missing;
    case toolkit::PathSearchResult::Unreadable:
        break;
    }
    return Candidate::Refused;
}

} // namespace

bool FindReadable(std::string& name) {
    Candidate found = Check(name);
    if (found != Candidate::Missing) return found == Candidate::Readable;
    // From here on the directory is gone from name, even if nothing is found; a caller that needs
    // the original has to keep a copy.
    name = std::string(toolkit::BareName(name));
    found = Check(name);
    if (found != Candidate::Missing) return found == Candidate::Readable;
    std::string path = platform::DosPath();
    if (path.empty()) return false;
    for (;;) {
        const std::string dir = toolkit::NextPathDir(path);
        std::string candidate = dir + name;
        found = Check(candidate);
        if (found != Candidate::Missing) {
            name = std::move(candidate);
            return found == Candidate::Readable;
        }
        // Tested after the candidate in this directory, so the root is still searched before the
        // loop gives up.
        if (dir == "\\") return false;
    }
}

} // namespace vedrel
