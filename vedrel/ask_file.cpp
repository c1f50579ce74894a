/*
 * Settles the name of an input or output file, taken from the caller or typed by the user, and
 * outside batch mode repeats until a name passes or the user gives up. AskFile runs the dialogue
 * and hands each candidate to CheckFile. An input check can rewrite the name, set the list in
 * options or add files by wildcard; an output check creates the file. The output check compares
 * against options, subst and lists, so input and list have to be settled before an output is asked
 * for.
 */
#include "vedrel/ask_file.h"

#include "platform/file_identity.h"
#include "toolkit/files.h"
#include "toolkit/lineedit.h"
#include "toolkit/screen.h"
#include "toolkit/sounds.h"
#include "toolkit/strings.h"
#include "vedrel/file_lists.h"
#include "vedrel/file_names.h"
#include "vedrel/final_message.h"
#include "vedrel/find_readable.h"
#include "vedrel/header_file.h"
#include "vedrel/output_file.h"
#include "vedrel/questions.h"
#include "vedrel/status_box.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

namespace {

constexpr std::size_t NameMax = 255, ListNameMax = 100;

bool Usable(std::string_view name) {
    return !name.empty() && !toolkit::EditCancelled(name);
}

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// The candidate is a copy because FindReadable can replace it with the name it found.
bool IsFound(std::string_view name, std::string candidate) {
    return FindReadable(candidate) && platform::SameExistingFile(name, candidate);
}

bool IsHeaderOrItsBlock(std::string_view name, std::string header) {
    if (!FindReadable(header)) return false;
    if (platform::SameExistingFile(name, header)) return true;
    // The block names are derived from header as FindReadable left it, not from the name passed
    // in.
    for (const std::string& block : BlockHeaderNames(header))
        if (IsFound(name, block)) return true;
    return false;
}

// A header file this run may read: the header is chosen after the output is made, so the one
// named, the default ones, their block header files and the identity file all count (none with
// NONE or DEFAULT).
bool HeaderOfThisRun(std::string_view name) {
    const std::string& named = subst.HeaderCaption;
    if (named == "NUL.HDR" || named == "NONE.HDR" || named == "DEFAULT") return false;
    if (!named.empty() && IsHeaderOrItsBlock(name, named)) return true;
    return IsHeaderOrItsBlock(name, "VEDREL.HDR") || IsHeaderOrItsBlock(name, "ZEM.HDR") ||
           IsFound(name, "ZEM.ID");
}

// A file this run reads: the input, the list, the files of the list, the header files.
bool ReadInThisRun(std::string_view name) {
    if (HeaderOfThisRun(name)) return true;
    if (!options.InputName.empty() && platform::SameExistingFile(name, options.InputName))
        return true;
    if (!options.ListName.empty() && platform::SameExistingFile(name, options.ListName))
        return true;
    for (const FileEntry& file : lists.Files)
        if (platform::SameExistingFile(name, file.Name)) return true;
    return false;
}

bool CheckInput(std::string& name) {
    // Indexing is valid because CheckFile turns away an empty name. "$FILES.LST" sets ListName to
    // "FILES.LST"; ListName keeps the new value even when the list is not found.
    if (name[0] == '$') {
        options.ListName = name.substr(1, ListNameMax);
        options.ListPending = FindReadable(options.ListName);
        return options.ListPending;
    }
    if (HasWildcard(name)) return AddFiles(name, -1);
    // A bare name is searched for and replaced by what was found; one with a drive or path is
    // tested just as it stands.
    if (name.find_first_of(":\\/") == std::string::npos) {
        std::string found = name;
        if (!FindReadable(found)) return false;
        name = found;
        return true;
    }
    return !platform::IsSpecialFile(name) && toolkit::TextFileExists(name);
}

bool CheckOutput(const std::string& name) {
    // Must come before CreateOutput, so that a file the run still has to read is refused before
    // the output is opened over it.
    if (ReadInThisRun(name)) return false;
    return CreateOutput(name);
}

std::string Cleaned(const std::string& name) {
    return toolkit::UpperCase(toolkit::TrimSet(name)).substr(0, NameMax);
}

std::string ProposedOutput() {
    return DefaultOutputName(options.InputName.empty() ? options.ListName : options.InputName);
}

} // namespace

bool CheckFile(std::string& name, FileRole role) {
    if (name.empty()) return false;
    return role == FileRole::Input ? CheckInput(name) : CheckOutput(name);
}

bool AskFile(std::string_view caption, std::string& name, int row, FileRole role) {
    const std::uint8_t plain = toolkit::PlainAttr();
    toolkit::PutText(StatusBuffer(), "<Esc> gets you out", BoxRow(5), 60, plain);
    toolkit::PutText(StatusBuffer(), caption, row, 2, plain);
    // Taken before a default is proposed: a name from the caller is tried at once, while a
    // proposed one is first shown for editing. Batch mode uses either without asking.
    bool nameAtHand = Usable(name);
    if (role == FileRole::Output && !Usable(name)) name = ProposedOutput();
    if (options.BatchMode) {
        if (!Usable(name)) FatalError("No such file");
        if (!CheckFile(name, role)) FatalError("Can't open " + name);
        return true;
    }
    for (;;) {
        if (!nameAtHand) {
            toolkit::ShowScreenBuffer(StatusBuffer());
            EditAnswer(name, row, 20, 50);
            options.NeedConfirm = false;
        }
        // A name from the caller gets one try; after a failure the next round asks.
        nameAtHand = false;
        // Tested on the raw answer, before Cleaned trims and upper-cases it.
        if (toolkit::EditCancelled(name)) return false;
        name = Cleaned(name);
        if (name.empty()) return false;
        if (CheckFile(name, role)) return true;
        toolkit::AlarmOn();
        WriteBoth(role == FileRole::Input ? "Can't find       " : "Can't write to   ", row, 2,
                  plain);
        WriteBoth(name, row, 20, toolkit::ReversedAttr());
        toolkit::AlarmOff();
    }
}

} // namespace vedrel
