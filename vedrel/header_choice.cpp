/*
 * Settles where the run's header comes from and leaves the result in headerMode, subst.HeaderFile
 * and subst.HeaderCaption. DecideHeader first tries a name passed in HeaderCaption; when that
 * settles nothing, it looks for the default files and repeats DialogPass until the caption reads
 * OK. HeaderCaption is thus the name on entry, then screen text and loop state, so its wording
 * steers the code. FindHeader sets NeedConfirm when a name does not open as it stands, which can
 * bring up ConfirmStart at the end.
 */
#include "vedrel/header_choice.h"

#include "platform/file_identity.h"
#include "toolkit/files.h"
#include "toolkit/lineedit.h"
#include "toolkit/path_search.h"
#include "toolkit/screen.h"
#include "toolkit/sounds.h"
#include "toolkit/strings.h"
#include "vedrel/final_message.h"
#include "vedrel/questions.h"
#include "vedrel/status_box.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

namespace {

// Captions start at column 2, so 22 characters reach up to column 24, where the answer field
// begins.
constexpr std::size_t CaptionWidth = 22;
constexpr int DialogWidth = 78;
constexpr std::string_view FoundCaption = "Found header in ";
constexpr std::string_view NoHeaderName = "NO HEADER";
constexpr std::string_view CtrlEnter = "\n";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string Padded(std::string s) {
    toolkit::PadTo(s, CaptionWidth);
    return s;
}

void ShowCaption() {
    if (!options.BatchMode) StatusScreen(BoxRow(4));
}

// One pass of the dialog over the header named or found; the caption becomes "OK" when the
// mode is decided.
void DialogPass() {
    const std::uint8_t plain = toolkit::PlainAttr();
    HeaderMode onAccept = HeaderMode::HeaderFromFile;
    // The caption's first word tells whether a file was proposed: without Found, plain acceptance
    // means no header and the proposed name becomes NO HEADER.
    if (!StartsWith(subst.HeaderCaption, "Found")) {
        onAccept = HeaderMode::NoHeader;
        subst.HeaderFile = NoHeaderName;
        if (!options.BatchMode) {
            toolkit::AlarmOn();
            toolkit::WriteAt(subst.HeaderCaption, BoxRow(4), 2, plain);
            toolkit::AlarmOff();
        }
    }
    std::string answer = subst.HeaderFile;
    // Batch mode makes up the answer: when HeaderFile is exactly VEDREL.HDR it matches and is
    // accepted below, while another found name sends VEDREL.HDR through the path search.
    if (options.BatchMode) {
        answer = StartsWith(subst.HeaderCaption, "Can't find") ? std::string(CtrlEnter)
                                                               : std::string("VEDREL.HDR");
    } else {
        toolkit::WriteAt(subst.HeaderCaption, BoxRow(4), 2, plain);
        const bool proposesNone = toolkit::UpperCase(subst.HeaderFile) == NoHeaderName;
        toolkit::WriteCentred(
            proposesNone
                ? "Name a HDR file or: <CR> for NO header   <Ctrl-CR> for default   <Esc> quits"
                : "Name a HDR file or:  <CR> accepts this   <Ctrl-CR> for default   <Esc> quits",
            BoxRow(5), plain, DialogWidth);
        EditAnswer(answer, BoxRow(4), 24, 50);
        toolkit::SetBlankWidth(DialogWidth);
        toolkit::ClearCentred(BoxRow(4), plain);
    }
    // An unchanged answer accepts the proposal and is emptied to mark that; one the user blanked
    // also ends up empty, but turns onAccept to no header even if a file was proposed.
    if (answer == subst.HeaderFile) {
        answer.clear();
    } else {
        answer = toolkit::UpperCase(toolkit::TrimSet(answer));
        if (answer.empty()) onAccept = HeaderMode::NoHeader;
    }
    if (toolkit::EditCancelled(answer)) Decline();
    if (answer == CtrlEnter) {
        headerMode = HeaderMode::DefaultFooter;
        subst.HeaderCaption = "OK";
    } else if (answer.empty()) {
        subst.HeaderCaption = "OK";
        headerMode = onAccept;
        // Accepting here counts as the start confirmation; the other answers leave NeedConfirm as
        // it was.
        options.NeedConfirm = false;
    } else if (answer == "NUL" || answer == "NONE" || answer == NoHeaderName) {
        headerMode = HeaderMode::NoHeader;
        subst.HeaderCaption = "OK";
        subst.HeaderFile.clear();
    } else {
        // A name without a dot gets the extension: memo, already upper-cased, becomes MEMO.HDR.
        if (answer.find('.') == std::string::npos) answer += ".HDR";
        subst.HeaderFile = answer;
        subst.HeaderCaption = Padded("Looking for  " + answer);
        ShowCaption();
        std::string found = answer;
        if (toolkit::FindOnPath(found)) {
            subst.HeaderFile = found;
            subst.HeaderCaption = Padded("Found Header in");
            ShowCaption();
            subst.HeaderCaption = "OK";
            headerMode = HeaderMode::HeaderFromFile;
        } else {
            // This caption is not OK, so DecideHeader runs another pass, which then proposes NO
            // HEADER.
            subst.HeaderCaption = "Can't find header file  ";
        }
    }
}

bool LookForDefault(std::string_view name) {
    // FindHeader empties the name on failure, so it works on a copy and HeaderFile stays
    // untouched.
    std::string found(name);
    FindHeader(found);
    if (found.empty()) return false;
    subst.HeaderFile = found;
    subst.HeaderCaption = FoundCaption;
    return true;
}

} // namespace

void FindHeader(std::string& name) {
    // A folder, device or FIFO is no header file (and a FIFO would hold the run at its open).
    if (platform::IsSpecialFile(name)) {
        options.NeedConfirm = true;
        name.clear();
        return;
    }
    platform::DosFile file;
    if (toolkit::OpenForReading(file, name, true)) {
        (void)toolkit::CloseFile(file);
        return;
    }
    options.NeedConfirm = true;
    if (!toolkit::FindOnPath(name)) name.clear();
}

void DecideHeader() {
    headerMode = HeaderMode::DefaultFooter;
    // Still the name from the command line here; copied because the caption is overwritten below.
    const std::string named = subst.HeaderCaption;
    bool nameLeft = false;
    if (!named.empty()) {
        nameLeft = true;
        if (named == "NUL.HDR" || named == "NONE.HDR") {
            headerMode = HeaderMode::NoHeader;
        } else if (named != "DEFAULT") {
            std::string found = named;
            FindHeader(found);
            if (!found.empty()) {
                headerMode = HeaderMode::HeaderFromFile;
                subst.HeaderFile = found;
            } else {
                nameLeft = false;
                // Nobody can be asked in batch mode, so the run ends here; otherwise the dialog
                // takes over.
                if (options.BatchMode) FatalError("Can't find header file");
            }
        }
    }
    if (!nameLeft) {
        // The test stops at the first hit, so ZEM.HDR is looked for only when VEDREL.HDR is
        // nowhere.
        if (!LookForDefault("VEDREL.HDR") && !LookForDefault("ZEM.HDR"))
            subst.HeaderCaption = "Can't find any header ";
        while (subst.HeaderCaption != "OK")
            DialogPass();
    }
    switch (headerMode) {
    case HeaderMode::HeaderFromFile:
        subst.HeaderCaption = Padded("Header:      " + subst.HeaderFile);
        break;
    case HeaderMode::NoHeader:
        subst.HeaderCaption = "Header:      None          ";
        break;
    default:
        subst.HeaderCaption = "Header:      Default       ";
        break;
    }
    if (!options.BatchMode && options.NeedConfirm) ConfirmStart(subst.HeaderCaption);
}

void ConfirmStart(std::string_view caption) {
    const std::uint8_t plain = toolkit::PlainAttr();
    // Cut to the width inside the frame, so a long list name leaves the frame whole.
    if (options.ListPending)
        toolkit::WriteCentred(
            toolkit::CutTo("Paginate files from " + options.ListName + " " + std::string(caption),
                           DialogWidth),
            BoxRow(4), plain, DialogWidth);
    else
        toolkit::WriteAt(caption, BoxRow(4), 2, plain);
    toolkit::SetBlankWidth(DialogWidth);
    toolkit::ClearCentred(BoxRow(5), plain);
    toolkit::WriteAt("Press <CR> to do it, <Esc> to quit.", BoxRow(5), 23, plain);
    const std::uint8_t keys = HighlightOf(toolkit::EmphasizedAttr());
    // Rewrites the key names in place: the text starts at column 23, so the first one, six
    // characters in, is at 29 and the second, 21 characters in, at 44.
    toolkit::WriteAt("<CR>", BoxRow(5), 29, keys);
    toolkit::WriteAt("<Esc>", BoxRow(5), 44, keys);
    for (;;) {
        const toolkit::KeyRead key = AskKey();
        // An extended key counts as 0, so its code can't be taken for Esc, Enter or a letter.
        const std::uint8_t c = key.extended ? 0 : key.character;
        if (c == 27 || c == 'N' || c == 'n') Decline();
        if (c == '\r' || c == 'Y' || c == 'y') break;
        toolkit::ErrorBeep();
    }
    options.ListPending = false;
}

} // namespace vedrel
