// DOS handles 1 and 2, standard input, and the console controls a line-mode program uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

// Handle 1 is buffered (so a report is not a write per line) and flushed before any key wait,
// before handle 2 is written, and at exit. Handle 2 is written at once.
Status WriteStdOut(std::string_view text);
Status WriteStdErr(std::string_view text);
Status FlushStdOut();

// The reason of the first write to handle 1 that failed (at once or when flushed), if any.
std::optional<Failure> StdOutWriteFailure();

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that the first file a
// program opens never becomes its standard output. Called first thing at start.
void OpenClosedStandardHandles();

bool StdoutIsTerminal();
bool StdinIsTerminal();

// DOS service 0x0B: a character waits on standard input (never blocks).
bool StdinReady();
// DOS service 0x08 on standard input: one byte, unechoed; nullopt at end of input.
std::optional<unsigned char> ReadStdinChar();
// A line of standard input without its line end (CR LF, LF or CR), at most maxLen characters
// kept; nullopt at end of input with nothing read. A terminal reads in its own line mode.
std::optional<std::string> ReadStdinLine(std::size_t maxLen);

// Console cursor and screen controls on handle 1; they write nothing unless handle 1 is a
// terminal, so redirected output holds only the program's text.
void ConsoleClearScreen();
void ConsoleGotoRowColumn(int row, int column); // 1-based
void ConsoleCursorToColumn(int column);         // 1-based, on the current row

} // namespace platform
