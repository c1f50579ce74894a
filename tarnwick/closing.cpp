/*
 * Ends the run for success and failure alike. Both public routines go through Close, which formats
 * the two lines, closes whatever the shared files record holds, shows the lines on the band or
 * standard error, and leaves through the platform's exit call. Control does not come back to the
 * caller.
 */
#include "tarnwick/closing.h"

#include "platform/exit_chain.h"
#include "platform/video_bios.h"
#include "tarnwick/band.h"
#include "tarnwick/output_blocks.h"
#include "toolkit/colour_block.h"
#include "toolkit/screen_direct.h"
#include "toolkit/sounds.h"
#include "toolkit/std_handles.h"
#include "toolkit/strings.h"
#include "toolkit/textreader.h"

namespace tarnwick {

OpenFiles files;

namespace {

constexpr std::size_t LineMax = 80, ShortLine = 45, ShortLineWidth = 46;

void CloseFiles() {
    toolkit::CloseTextSource(); // releases the reader, whatever it read from
    (void)platform::Close(files.input);
    (void)FlushOutputBlocks(); // the pages finished before the end are kept
    // This has to follow the flush, which may still have finished pages to write.
    for (platform::DosFile& out : files.outputs)
        if (out.IsOpen()) (void)platform::Close(out);
}

// An empty text leaves its row as it is. A line of 46 characters starts in column 33.
void ShowLine(const std::string& text, int row) {
    if (!text.empty())
        BandText(text, row, 79 - static_cast<int>(text.size()), toolkit::PlainAttr());
}

// Without a terminal the lines go to standard error as plain text, upper first.
void WriteToStdErr(const std::string& text) {
    // Takes off the blanks that FormatClosingLines added, which only serve the layout on the band.
    const std::string plain = toolkit::TrimSet(text);
    if (!plain.empty()) toolkit::WriteStdErr(plain + "\n");
}

[[noreturn]] void Close(const std::string& lower, const std::string& upper, bool failure) {
    // The alarm stays on until both lines are on the screen.
    if (failure && HasTerminal()) toolkit::AlarmOn();
    const ShownLines shown = FormatClosingLines(lower, upper);
    CloseFiles();
    if (HasTerminal()) {
        ShowLine(shown.upper, band.Top + 2);
        ShowLine(shown.lower, band.Top + 3);
        if (failure) toolkit::AlarmOff();
        platform::SetCursorPosition(0, static_cast<std::uint8_t>(band.Top + 3), 0);
    } else {
        WriteToStdErr(shown.upper);
        WriteToStdErr(shown.lower);
    }
    platform::ExitProgram(toolkit::ExitCodeAfterStdOut("tarnwick", failure ? 1 : 0));
}

} // namespace

ShownLines FormatClosingLines(std::string lower, std::string upper) {
    lower = std::string(toolkit::CutTo(lower, LineMax));
    upper = std::string(toolkit::CutTo(upper, LineMax));
    // Padding comes before the push to the right, so both lines move equally: with 30 and 10
    // characters, the upper one grows to 30 and each then gets 16 blanks in front.
    if (!upper.empty() && upper.size() < lower.size()) toolkit::PadTo(upper, lower.size());
    for (std::string* text : {&lower, &upper}) {
        if (!text->empty() && text->size() <= ShortLine)
            text->insert(0, ShortLineWidth - text->size(), ' ');
    }
    return {lower, upper};
}

void EndWithMessages(const std::string& lower, const std::string& upper) {
    Close(lower, upper, false);
}

void FailWithMessages(const std::string& lower, const std::string& upper) {
    Close(lower, upper, true);
}

} // namespace tarnwick
