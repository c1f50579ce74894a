// Vedrel's output file: created (emptied) once its name passes the check, written through one
// large block, closed on every way out with what was written.
#pragma once

#include <string>
#include <string_view>

namespace vedrel {

// The block the output is written in: large, so a page costs no system call of its own.
inline constexpr std::size_t OutputBlockSize = 256 * 1024;

// Creates (or empties) the named file and makes it the output; false when that fails.
bool CreateOutput(std::string_view name);
// Makes a string the output instead of a file (tests and fuzz targets); nullptr stops that.
void OutputToMemory(std::string* target);

// Appends bytes to the block, written out when it is full. A write that fails marks the output
// failed; later bytes are dropped.
void OutputWrite(std::string_view bytes);
// first and then second, in one step (a line and its line end).
void OutputWrite(std::string_view first, std::string_view second);
// True once a write of the output failed.
bool OutputFailed();
bool OutputOpen();

// Writes the rest of the block and closes the file; true when everything was written. Closing
// an output that is not open is true and does nothing.
bool CloseOutput();
// The exit step: an output still open (a signal ended the run) gets what its block holds and is
// closed, so the pages made so far are kept whole.
void CloseOutputAtExit();

} // namespace vedrel
