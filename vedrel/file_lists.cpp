#include "vedrel/file_lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_identity.h"
#include "toolkit/file_list.h"
#include "toolkit/screen.h"
#include "toolkit/sounds.h"
#include "toolkit/strings.h"
#include "vedrel/file_names.h"
#include "vedrel/final_message.h"
#include "vedrel/find_readable.h"
#include "vedrel/questions.h"
#include "vedrel/status_box.h"
#include "vedrel/text_lines.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

namespace {

constexpr std::size_t ListLineMax = 255;
constexpr int NoticeWidth = 77;
constexpr std::uint8_t Enter = '\r', Esc = 27;

// "Can't find " + fileSpec: skip the line (Enter) or end the run (Esc). In batch mode
// nobody can answer, so the run ends.
void CantFind(const std::string& fileSpec) {
    const std::string message = "Can't find " + fileSpec;
    if (options.BatchMode) FatalError(message);
    toolkit::SaveScreen(SavedScreen());
    toolkit::WriteCentred(message, BoxRow(3), toolkit::EmphasizedAttr(), NoticeWidth);
    toolkit::WriteCentred("<Enter> to continue.  <Esc> to quit", BoxRow(5),
                          HighlightOf(toolkit::PlainAttr()), NoticeWidth);
    for (;;) {
        const toolkit::KeyRead key = AskKey();
        if (!key.extended && key.character == Enter) break;
        if (!key.extended && key.character == Esc) {
            toolkit::ShowScreenBuffer(SavedScreen());
            FinalMessage(QuitListMessage, 1);
        }
        toolkit::ErrorBeep();
    }
    toolkit::ShowScreenBuffer(SavedScreen());
}

// One line of the list file: a file spec, with or without a title.
void TakeListLine(std::string_view text, const std::string& listName, bool& needsConfirm) {
    const ListLine line = SplitListLine(text);
    if (line.HasTitle && !lists.Files.empty() && lists.Contents.empty())
        FinalMessage("No title(s) for opening file(s)", 1);
    if (!line.HasTitle && !lists.Contents.empty())
        FinalMessage(listName + " has no title for " + line.FileSpec + ".", 1);
    if (line.FileSpec.empty()) return;
    const int entry = line.HasTitle ? static_cast<int>(lists.Contents.size()) : -1;
    if (AddFiles(line.FileSpec, entry)) {
        needsConfirm = false;
        if (line.HasTitle) lists.Contents.push_back({line.Title, 0});
    } else {
        CantFind(line.FileSpec);
    }
}

// Every line of the list file, each cut to 255 characters (the rest of a longer line is
// dropped), taken as it is read, so a list of any size needs no more memory than its files.
void ReadList(const std::string& name, const std::string& listName, bool& needsConfirm) {
    TextLines lines;
    if (!OpenTextLines(lines, name)) FatalError("Can't open " + name);
    while (!TextLinesAtEnd(lines))
        TakeListLine(ReadTextLine(lines, ListLineMax), listName, needsConfirm);
}

} // namespace

bool AddFiles(std::string_view fileSpec, int contentsIndex) {
    const bool wildcard = fileSpec.find_first_of("*?") != std::string_view::npos;
    if (!wildcard && platform::IsSpecialFile(fileSpec)) return false;
    std::vector<std::string> names;
    if (!toolkit::AppendFileList(toolkit::UpperCase(fileSpec), names)) return false;
    for (std::size_t i = 0; i < names.size(); ++i)
        lists.Files.push_back({names[i], contentsIndex, i == 0});
    return true;
}

void GetFilesFromList() {
    const std::string asWritten = options.ListName;
    std::string found = asWritten;
    if (!FindReadable(found)) FatalError("Can't find " + asWritten);
    bool needsConfirm = false;
    const std::uint8_t plain = toolkit::PlainAttr();
    if (found == asWritten) {
        toolkit::WriteAt("Getting files from " + asWritten, BoxRow(2), 3, plain);
    } else {
        toolkit::WriteAt("Files from " + found, BoxRow(2), 3, plain);
        const std::string missing = "(Can't find " + asWritten + ")";
        toolkit::WriteAt(missing, BoxRow(2), std::max(1, 79 - static_cast<int>(missing.size())),
                         plain);
        needsConfirm = true;
    }
    options.ListName = found;
    ReadList(found, asWritten, needsConfirm);
    if (needsConfirm) options.NeedConfirm = true;
}

} // namespace vedrel
