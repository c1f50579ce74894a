/*
 * Goes through the fixed list of executables and has ReplaceAfterMarker put the current colour
 * bytes into each one found. RewriteOne moves the shared row on only for a file that is there, so
 * missing ones leave no gap, and a failure with one file does not stop the rest.
 */
#include "korvan/write_colours.h"

#include <string>

#include "korvan/colour_menu.h"
#include "korvan/reconfig_input.h"
#include "platform/dos_file.h"
#include "printerdata/program_state.h"
#include "toolkit/files.h"
#include "toolkit/replace_after_marker.h"
#include "toolkit/screen.h"
#include "toolkit/sounds.h"

namespace korvan {

namespace {

void Alarm(const std::string& message, int row) {
    // Read once, so that the alarm is switched off exactly when it was switched on.
    const bool quiet = printerdata::program.Quiet;
    if (!quiet) toolkit::AlarmOn();
    toolkit::WriteAt(message, row, 15, toolkit::PlainAttr());
    if (!quiet) toolkit::AlarmOff();
}

void RewriteOne(const ColourExecutable& entry, int& row) {
    using namespace toolkit;
    const std::string name(entry.name);
    // Anything but a regular file (a directory, a pipe, a device) counts as missing; a pipe
    // would not even let its size be asked without blocking.
    if (!platform::IsRegularFile(name)) return;
    const std::int64_t size = FileSizeOf(name);
    if (size <= 0) return;
    // Counting from 6, the first message lands on row 8 and a fifth on row 16, clear of the key
    // prompt on row 20.
    row += 2;
    // KORVAN.EXE with 59999 bytes is refused here; with 60000 it is searched.
    if (size < entry.minimumSize) {
        Alarm("Found " + name + " but it appears to be condensed.   ", row);
        return;
    }
    WriteAt("Searching " + name, row, 15, Highlight(PlainAttr()));
    if (ReplaceAfterMarker(name, 0, ColourBlockMarker(), ColourBytes(), 0))
        WriteAt(name + " successfully rewritten.      ", row, 15, PlainAttr());
    else
        Alarm("Found " + name + " but can't find place in it.  ", row);
}

} // namespace

void WriteColours(toolkit::ScreenBuffer& buffer, bool record) {
    using namespace toolkit;
    DrawReconfigBackground(buffer);
    PutCentred(buffer, display.BlankLine, 20, PlainAttr(), 0);
    ShowScreenBuffer(buffer);
    int row = 6;
    if (record) {
        for (const ColourExecutable& entry : ColourExecutables)
            RewriteOne(entry, row);
    } else {
        WriteAt("Reconfiguration NOT written to the file", 10, 20, PlainAttr());
        // "Reconfiguration " has 16 characters, so the word starts at column 20 + 16 = 36 and is
        // written over in the stronger colour.
        WriteAt("NOT", 10, 36, EmphasizedAttr());
    }
    WriteCentred("To continue, press any key", 20, Highlight(PlainAttr()), 0);
    (void)ReconfigKey();
}

} // namespace korvan
