// Korvan's two ways to end, FatalError and NormalExit, in either of its modes (menu: on the
// screen, left tidy for DOS; command line: one console line), with the warning line they share
// and the closing of the output file on the way out.
#pragma once

#include <string>
#include <string_view>

namespace printerdata {

// What Korvan's output channel tells the exit routines about its output file. The channel
// registers it once; until then (and in Dobbrin) there is no output file to close.
struct OutputFileHooks {
    bool (*IsFileOutput)() = nullptr;          // the channel writes to a disk file (OutFile)
    char (*OutDrive)() = nullptr;              // that file's drive letter
    std::string (*FunctionKeyBar)() = nullptr; // the bar for row 2 of the menu screen
    bool (*CloseOutput)() = nullptr;           // closes the output file; false when that failed
};
void SetOutputFileHooks(const OutputFileHooks& hooks);

// msg (cut to 80) in a centred line on the screen row: kind 'E' puts "Error: " before it and
// 'W' "Warning: " (in the highlighted Frame attribute), anything else nothing; the row is cleared
// centred in the Frame attribute first.
void ShowWarning(std::string_view msg, int row, char kind);

// Before the program leaves with file output: while the output drive takes no writes, the
// "Trouble with disk drive." warning waits for a key (Esc, or no keyboard at all, gives up);
// then the function-key bar goes back into the screen buffer and the file is closed.
// notClosed := the close failed, which is also shown on row 2.
void CloseOutFile(bool& notClosed);

// The warning about an output file that did not close properly, on row 22.
void ReportMess();

// The error msg (cut to 80) and the end of the program with exit code 1. Menu mode: the message
// on row 2, the output file closed, the pointer to KORVAN.LST when a listing was filed (waiting
// for a key), the banner, and the screen left for DOS. Command line: "Error: " + msg and the
// KORVAN.LST line to standard error. /Q silences messages and sounds alike.
[[noreturn]] void FatalError(std::string_view msg);

// msg (cut to 80; "That's it." when empty) and the end of the program with exit code 0. Menu
// mode: the output file closed, msg centred on row 24, the banner, the screen left for DOS.
// Command line: msg to standard output, unless /Q.
[[noreturn]] void NormalExit(std::string_view msg);

// The parts of the two before the program ends, for their callers' tests.
void ReportFatalError(std::string_view msg);
void ReportNormalExit(std::string_view msg);

} // namespace printerdata
