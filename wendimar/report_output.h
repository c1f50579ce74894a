// Where Wendimar's lines go: the screen (handle 1), and the report's copies on the printer
// (LPT1) and in the report file. A write error on a copy, or on handle 1, ends the program
// with a one-line message on handle 2 and exit code 1.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"
#include "wendimar/run_state.h"

namespace wendimar {

// Text to handle 1 as it is: raw bytes when redirected, CP437 shown as UTF-8 on a terminal.
void ScreenText(std::string_view text);
// The text cut to 80 characters, plus CR LF, to the screen only.
void ScreenLine(std::string_view text);
// The text cut to 80 characters, plus CR LF, to the screen and to each open report copy.
void ReportLine(std::string_view text);
// The end of the program's screen output: on a terminal, a line end when the cursor is not
// at the start of a line (so the shell's prompt starts a line of its own); then handle 1 is
// flushed, and a failed flush ends the program with a message.
void FinishScreen();
// Cursor to that column of the current row (only on a terminal).
void ScreenToColumn(int column);

struct OutputFailures {
    bool ReportFileFailed = false;
    std::string ReportFileReason; // why, for handle 2
    bool PrinterFailed = false;
};

// Prepares the copies run asks for: creates (or empties) run.ReportFileName, and opens the
// printer and sends it one CR as a test. A copy that fails is switched off in run and noted.
// A report file that a spec names is never created (it would replace the text before it is
// counted).
OutputFailures OpenOutputs(RunState& run, bool reportFileIsCounted);

// The failed report file on handle 2: "wendimar: NAME: reason".
void TellReportFileFailure(const RunState& run, const OutputFailures& failures);

// True when name is the report file being written, under any name.
bool IsReportFile(const std::string& name);

// Closes the report file; a close that fails ends the program like a write error.
void CloseReportFile();
// Closes the printer copy (a spooler then gets its end of job and is waited for); a close that
// fails, a spooler's non-zero exit status included, ends the program like a write error.
void ClosePrinter();
// Closes the report file, ignoring errors (the stop keys).
void AbandonReportFile();

// The program's end for an I/O error: "wendimar: <what>: <reason>" on handle 2, exit code 1.
[[noreturn]] void IoFailure(std::string_view what, const platform::Failure& failure);

} // namespace wendimar
