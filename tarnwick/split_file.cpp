#include "tarnwick/split_file.h"

#include <algorithm>
#include <string>

#include "platform/file_identity.h"
#include "platform/dos_file.h"
#include "tarnwick/band.h"
#include "tarnwick/closing.h"
#include "tarnwick/input_file.h"
#include "tarnwick/output_blocks.h"
#include "tarnwick/split_engine.h"
#include "tarnwick/split_settings.h"
#include "toolkit/colour_block.h"
#include "toolkit/keys.h"
#include "toolkit/screen_buffer.h"
#include "toolkit/strings.h"
#include "toolkit/textreader.h"

namespace tarnwick {

namespace {

constexpr std::int32_t ReaderReserve = 4096;

// Kept so that ShowPageCount draws the message only when it changes and ClearStatus knows how many
// cells to blank.
std::string shownStatus; // the status message as it stands on the band

bool WritePage(void*, int output, const std::uint8_t* bytes, std::size_t count) {
    return WriteOutputPage(output, bytes, count);
}

void ShowPageCount(void*, int output, int count, const std::string& status) {
    if (!HasTerminal()) return;
    const int t = band.Top;
    // Width 4 from column 5; a longer count grows to the left, so "pages" keeps its blank.
    const std::string shown = toolkit::NumText(count, 4);
    // The number ends in column 8: four characters start at 9 - 4 = 5, a five-digit count starts
    // at 4. Column 2 is the furthest left it may start.
    BandText(shown, output == 1 ? t + 2 : t + 3, std::max(2, 9 - static_cast<int>(shown.size())),
             toolkit::PlainAttr());
    if (status != shownStatus) {
        shownStatus = status;
        BandTextEndingAt77(status, t + 1, toolkit::PlainAttr());
    }
}

// Every key waiting is read; the last one decides.
bool StopKeyPressed(void*) {
    return toolkit::TakeStopKeys();
}

std::string MarginLine(const SplitSettings& s, bool reversing) {
    if (s.LeftMargin == 0) return "Adding no margin.";
    std::string line = "Lft Mrg: " + toolkit::NumText(s.LeftMargin) +
                       "  Txt: " + toolkit::NumText(s.TextWidth) +
                       "  Paper: " + toolkit::NumText(s.PaperWidth);
    if (reversing) line += "  Header: " + toolkit::NumText(s.HeaderWidth);
    return line;
}

std::string ReversalLine(const SplitSettings& s, bool reversing) {
    if (!reversing) return "Not reversing headers or footers.";
    return "Reversing " + toolkit::NumText(s.HeadersToReverse) + " header & " +
           toolkit::NumText(s.FootersToReverse) +
           " footer.  Divider: " + toolkit::NumText(s.DividerWidth);
}

// The texts are put into the saved buffer and appear together with the one call at the end.
// Without a terminal or a saved band nothing is drawn.
void ShowSplitBand(const SplitSettings& s, bool reversing) {
    if (!HasTerminal() || !band.Saved) return;
    toolkit::ScreenBuffer& buffer = band.Saved;
    const int t = band.Top;
    const std::uint8_t plain = toolkit::PlainAttr();
    auto endingAt77 = [&](const std::string& text, int row) {
        // A text of n characters starts at 78 - n, so its last one stands in column 77: the 19
        // characters of "<Esc> gets you out." start at 59.
        toolkit::PutText(buffer, text, row, 78 - static_cast<int>(text.size()), plain);
    };
    toolkit::PutText(buffer, std::string(78, ' '), t + 3, 2, plain);
    endingAt77("<Esc> gets you out.", t + 3);
    // The name as the band has room for it (a longer one would run into the row below).
    toolkit::PutText(buffer, "Splitting " + std::string(toolkit::CutTo(s.InputName, 55)) + ":",
                     t + 1, 5, plain);
    // Column 10 leaves a blank after the count, which ShowPageCount ends in column 8 of the same
    // row.
    toolkit::PutText(buffer, "pages into " + s.OddName + ".", t + 2, 10, plain);
    if (!s.NoSplit) toolkit::PutText(buffer, "pages into " + s.EvenName + ".", t + 3, 10, plain);
    endingAt77(MarginLine(s, reversing), t + 2);
    endingAt77(ReversalLine(s, reversing), t + 3);
    toolkit::ShowScreenBuffer(buffer);
}

// Blanks as many cells as the message took, up to the same column 77, and then forgets it, so a
// second call does nothing. It needs no terminal check: shownStatus is filled only after
// ShowPageCount has made one.
void ClearStatus() {
    if (shownStatus.empty()) return;
    BandTextEndingAt77(std::string(shownStatus.size(), ' '), band.Top + 1, toolkit::PlainAttr());
    shownStatus.clear();
}

} // namespace

// With NoSplit only OddName is compared, because EvenName is not created then. OddName is the
// answer when both match.
std::string OutputThatIsInput() {
    const std::string names[2] = {settings.OddName, settings.EvenName};
    for (int i = 0; i < (settings.NoSplit ? 1 : 2); ++i)
        if (platform::SameExistingFile(names[i], settings.OpenName)) return names[i];
    return "";
}

namespace {

// One output opened for writing: an existing file keeps what it holds until every output is
// open, so that a failure to make the second leaves the first as it was.
struct OpenedOutput {
    platform::DosFile file;
    bool created = false; // made by this run, so removed again when the other fails
};

platform::Result<OpenedOutput> OpenOutput(const std::string& name) {
    platform::Result<platform::DosFile> opened =
        platform::OpenFile(name, platform::OpenMode::WriteOnly, 1);
    bool created = false;
    if (!opened && opened.Error().code == platform::DosError::FileNotFound) {
        opened = platform::CreateFile(name, 1);
        created = true;
    }
    if (!opened) return opened.Error();
    return OpenedOutput{std::move(opened.Value()), created};
}

// The outputs are all open: an existing one now loses what it held. A FIFO or a device is
// opened afresh, as a create does.
bool EmptyOutput(const std::string& name, OpenedOutput& output) {
    if (output.created) return true;
    if (platform::IsRegularFile(output.file)) return platform::CutAtPosition(output.file).Ok();
    (void)platform::Close(output.file);
    platform::Result<platform::DosFile> made = platform::CreateFile(name, 1);
    if (!made) return false;
    output.file = std::move(made.Value());
    return true;
}

} // namespace

bool CreateOutputs() {
    // An output that is the input itself would be emptied before it is read.
    if (!OutputThatIsInput().empty()) return false;
    const std::string names[2] = {settings.OddName, settings.EvenName};
    const int count = settings.NoSplit ? 1 : 2;
    OpenedOutput outputs[2];
    const auto giveUp = [&](int opened) {
        for (int i = 0; i < opened; ++i) {
            if (outputs[i].file.IsOpen()) (void)platform::Close(outputs[i].file);
            if (outputs[i].created) (void)platform::DeleteFile(names[i]);
        }
        return false;
    };
    for (int i = 0; i < count; ++i) {
        platform::Result<OpenedOutput> opened = OpenOutput(names[i]);
        if (!opened) return giveUp(i);
        outputs[i] = std::move(opened.Value());
    }
    for (int i = 0; i < count; ++i)
        if (!EmptyOutput(names[i], outputs[i])) return giveUp(count);
    for (int i = 0; i < count; ++i)
        files.outputs[i] = std::move(outputs[i].file);
    return true;
}

void RunSplit() {
    if (!CreateOutputs()) {
        // Saying why matters when the file to split would be the one emptied.
        const std::string input = OutputThatIsInput();
        // CreateOutputs gives only false, so the identity check is repeated to tell the causes
        // apart. An empty name leaves just the general message.
        FailWithMessages(input.empty() ? "" : input + " is the file to split",
                         "Can't open .ODD & .EVN files");
    }

    SplitSettings& s = settings;
    const bool reversing = s.HeadersToReverse > 0 || s.FootersToReverse > 0;
    // Without a paper width the text counts as filling an 80-column sheet. A header width that was
    // given stays as it is, together with its divider; only a missing one becomes 80 with a
    // divider of 4.
    if (s.PaperWidth == 0) {
        s.PaperWidth = 80;
        s.TextWidth = 80;
        if (s.HeaderWidth == 0) {
            s.HeaderWidth = 80;
            s.DividerWidth = 4;
        }
    }
    // An empty file has no pages; the reader opens only a file with something in it.
    const bool hasText = InputSize(s.OpenName).value_or(1) != 0;
    // A size that can't be found counts as 1, so the reader still gets to try the file; only a
    // known size of 0 skips it.
    if (hasText) {
        files.input.name = s.OpenName;
        if (!toolkit::OpenTextBuffer(files.input, ReaderReserve))
            FailWithMessages("Need more RAM", "Can't make buffer for " + s.BaseName);
    }
    ShowSplitBand(s, reversing);

    SplitHooks hooks;
    hooks.writePage = WritePage;
    hooks.pageDone = ShowPageCount;
    // Without a terminal the hook stays null and no keys are read.
    if (HasTerminal()) hooks.stopRequested = StopKeyPressed;
    const SplitResult result = SplitText(s, hooks, hasText);
    if (result.end == SplitEnd::Stopped) EndWithMessages(result.lines.lower, result.lines.upper);
    if (result.end == SplitEnd::Failed) FailWithMessages(result.lines.lower, result.lines.upper);

    PageBuffer().Release();
    if (hasText) toolkit::CloseTextBuffer(files.input);
    // Flushing comes before closing, since a block still waiting needs its file open.
    bool closed = FlushOutputBlocks();
    // Close stands before && so that it runs for each open output even when closed is already
    // false; one failure is enough to keep it false.
    for (platform::DosFile& out : files.outputs)
        if (out.IsOpen()) closed = platform::Close(out).Ok() && closed;
    if (!closed) FailWithMessages("", "Help!  Can't write");
    ClearStatus();
    // The pages are already written and closed here, so the warning changes only the closing
    // lines.
    if (result.builtInMargin)
        EndWithMessages("WARNING: File has built-in margin.",
                        "Reversed headers/footers may be wrong.");
    EndWithMessages("", "");
}

} // namespace tarnwick
