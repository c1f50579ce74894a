/*
 * Ends the program with a message, on the menu screen or on the standard streams. FatalError and
 * NormalExit first call their Report function, which closes an output file in menu mode and tidies
 * the display, and then leave through platform::ExitProgram. The shared program state chooses the
 * path: MenuMode picks the screen, Quiet silences the alarm and the stream messages, and
 * ListingFiled adds a note about the listing. The output file is reached only through the hooks.
 */
#include "printerdata/exit_routines.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/crt.h"
#include "platform/exit_chain.h"
#include "platform/text_memory.h"
#include "printerdata/listing.h"
#include "printerdata/program_state.h"
#include "toolkit/blink.h"
#include "toolkit/colour_block.h"
#include "toolkit/display.h"
#include "toolkit/drives.h"
#include "toolkit/keys.h"
#include "toolkit/screen_buffer.h"
#include "toolkit/screen_direct.h"
#include "toolkit/sounds.h"
#include "toolkit/std_handles.h"
#include "toolkit/strings.h"

namespace printerdata {

namespace {

constexpr std::size_t MessageMax = 80;
constexpr std::uint8_t Esc = 27;

// Each hook may be null and is tested before its call; without IsFileOutput the Report functions
// do not try to close anything.
OutputFileHooks outputFile;

bool FileOutput() {
    return outputFile.IsFileOutput != nullptr && outputFile.IsFileOutput();
}

// One key; false when it was Esc or there is no keyboard to read, so nothing waits forever.
bool KeyOtherThanEsc() {
    // An extended key can carry the same character value as Esc, so both parts are compared.
    const std::optional<toolkit::KeyRead> key = toolkit::ReadKeyEx();
    return key && !(key->character == Esc && !key->extended);
}

void AlarmOnUnlessQuiet() {
    if (!program.Quiet) toolkit::AlarmOn();
}
void AlarmOffUnlessQuiet() {
    if (!program.Quiet) toolkit::AlarmOff();
}

// The banner at (25, 3) straight into text memory, whatever the adapter.
void WriteBannerDirect() {
    std::vector<std::uint8_t> cells;
    for (char c : KorvanBanner) {
        // Text memory holds each cell as a character byte followed by its attribute byte.
        cells.push_back(static_cast<std::uint8_t>(c));
        cells.push_back(toolkit::FrameAttr());
    }
    platform::StoreTextMemory(static_cast<std::size_t>(toolkit::CellOffset(25, 3)), cells.data(),
                              cells.size());
}

// Where the DOS prompt takes over: column 1 of row 24 on a 25-row display, else of row 25.
void CursorForDos() {
    // CrtGotoXY takes the column first, whereas WriteAt takes the row first.
    platform::CrtGotoXY(1, toolkit::display.Rows == 25 ? 24 : 25);
}

} // namespace

void SetOutputFileHooks(const OutputFileHooks& hooks) {
    outputFile = hooks;
}

void ShowWarning(std::string_view msg, int row, char kind) {
    msg = toolkit::CutTo(msg, MessageMax);
    // The prefix counts towards the centring: "Error: " with a 32-character message is 39 long, so
    // it starts at column 40 - 19 = 21 and the message itself at 28.
    const std::string_view prefix = kind == 'E' ? "Error: " : kind == 'W' ? "Warning: " : "";
    // A message too long to centre starts at column 1 rather than in the row above.
    const int col = std::max(1, 40 - static_cast<int>(prefix.size() + msg.size()) / 2);
    const std::uint8_t frame = toolkit::FrameAttr();
    toolkit::ClearCentred(row, frame);
    toolkit::WriteAt(prefix, row, col, toolkit::Highlight(frame));
    toolkit::WriteAt(msg, row, col + static_cast<int>(prefix.size()), frame);
}

void CloseOutFile(bool& notClosed) {
    const char drive = outputFile.OutDrive != nullptr ? outputFile.OutDrive() : 'C';
    // Asks again after each key until the drive can be written. Esc or a missing keyboard ends the
    // loop, and the close below is still attempted.
    while (!toolkit::DriveWritable(drive)) {
        AlarmOnUnlessQuiet();
        ShowWarning("Trouble with disk drive.  Fix it & press a key or <Esc> to Quit", 2, 'W');
        AlarmOffUnlessQuiet();
        if (!KeyOtherThanEsc()) break;
    }
    if (outputFile.FunctionKeyBar != nullptr && program.Screen != nullptr && *program.Screen)
        toolkit::PutText(*program.Screen, outputFile.FunctionKeyBar(), 2, 2, toolkit::FrameAttr());
    // Sets the caller's flag on every path; without a CloseOutput hook it becomes false.
    notClosed = outputFile.CloseOutput != nullptr && !outputFile.CloseOutput();
    if (notClosed) ShowWarning("Output file not properly closed.", 2, 'E');
}

void ReportMess() {
    const std::uint8_t emphasized = toolkit::EmphasizedAttr();
    toolkit::WriteAt(" You have a mess.  If they let you, just ABORT & keep aborting.", 22, 8,
                     emphasized);
    // Rewrites one word of the sentence above: it begins 41 characters in, and 8 + 41 = 49.
    // Changing the sentence means changing this column.
    toolkit::WriteAt("ABORT", 22, 49, toolkit::Highlight(emphasized));
    platform::CrtGotoXY(1, 23);
}

void ReportFatalError(std::string_view msg) {
    msg = toolkit::CutTo(msg, MessageMax);
    AlarmOnUnlessQuiet();
    bool notClosed = false;
    if (program.MenuMode) {
        ShowWarning(msg, 2, 'E');
        AlarmOffUnlessQuiet();
        if (FileOutput()) CloseOutFile(notClosed);
        if (program.ListingFiled) {
            const std::uint8_t frame = toolkit::FrameAttr();
            toolkit::ClearCentred(24, frame);
            // The text is 29 characters long with its final space, so the file name follows at 22
            // + 29 = 51.
            toolkit::WriteAt("What data we got is filed in ", 24, 22, frame);
            toolkit::WriteAt(ListingFileName, 24, 51, toolkit::Highlight(frame));
            (void)toolkit::ReadKeyEx();
        }
        WriteBannerDirect();
        if (notClosed) ReportMess();
        toolkit::ClearToBottom(toolkit::display.DosAttr);
        // Comes last because ReportMess also moves the cursor.
        CursorForDos();
        return;
    }
    // Under Quiet nothing is written here, which leaves the exit code to tell of the failure.
    if (!program.Quiet) {
        toolkit::WriteStdErr("Error: " + std::string(msg) + "\r\n");
        if (program.ListingFiled)
            toolkit::WriteStdErr("What data we got is filed in " + std::string(ListingFileName) +
                                 "\r\n");
    }
    AlarmOffUnlessQuiet();
}

void ReportNormalExit(std::string_view msg) {
    // Copied into a string because the text is used again after the screen has been restored.
    const std::string text(msg.empty() ? std::string_view("That's it.")
                                       : toolkit::CutTo(msg, MessageMax));
    bool notClosed = false;
    if (program.MenuMode) {
        if (FileOutput()) CloseOutFile(notClosed);
        const std::uint8_t frame = toolkit::FrameAttr();
        toolkit::ClearCentred(24, frame);
        toolkit::WriteCentred(text, 24, frame, 0);
        WriteBannerDirect();
        if (notClosed) ReportMess();
        toolkit::RestoreDosScreen();
        // On 25 rows the tidy-up scrolls row 24 away with the message on it; the user must
        // still read how the program ended, on the row where the DOS prompt takes over.
        if (toolkit::display.Rows == 25) {
            toolkit::ClearCentred(24, frame);
            toolkit::WriteCentred(text, 24, frame, 0);
        }
        CursorForDos();
        return;
    }
    if (!program.Quiet) toolkit::WriteStdOut(text + "\r\n");
}

void FatalError(std::string_view msg) {
    // The report returns to its caller; ending the program is a separate step.
    ReportFatalError(msg);
    // A failure never ends as a success.
    platform::ExitProgram(toolkit::ExitCodeAfterStdOut("korvan", 1));
}

void NormalExit(std::string_view msg) {
    ReportNormalExit(msg);
    platform::ExitProgram(toolkit::ExitCodeAfterStdOut("korvan", 0));
}

} // namespace printerdata
