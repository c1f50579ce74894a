// Dobbrin's output: a BIOS printer port, the DOS standard printer (PRN), or a file, chosen by the
// outfile word and written a block at a time.
#pragma once

#include <cstddef>
#include <string>

namespace dobbrin {

// Makes word (upper-cased, trimmed) the output in run: LPT1-LPT9 a BIOS port, PRN the standard
// printer, any other name a file opened for writing without emptying it, or created when
// missing (a DOS device name such as COM1 or LPT2: the device). An earlier output file is
// closed. Stops the program with "No such thing as " for an LPT word without a port digit, and
// "Can't open " when the file cannot be opened or created.
void SelectOutput(const std::string& word);

// The copying starts: what an existing output file held goes now. A regular file keeps its
// handle and loses its old bytes with the first write (see output.cpp), or at the end when
// nothing is written; a FIFO or a device is opened afresh, and "Can't open " stops the program
// when that fails.
void StartOutput();
// Nothing is copied: an output file that SelectOutput created is closed and removed again.
void DropUnusedOutput();

// Writes n bytes to the output (to a file, by way of large gathered blocks). Stops the program with
// "Writing to " + outfile + " interrupted." when a file takes fewer, or "Printing to " + outfile +
// " interrupted." when a printer writer fails.
void WriteOutput(const char* bytes, std::size_t n);

// True when the output is a file, whose bytes WriteOutput gathers in large blocks of its own:
// the copy then puts its pieces straight there, through PutInOutputFile (a ByteSink's put).
bool OutputGathersItself();
void PutInOutputFile(void* context, const char* bytes, std::size_t n);
// Writes the bytes gathered for an output file, and cuts off what an existing file still holds
// beyond them; false when that fails. For the ways out that close the file without
// FinishOutput.
bool WritePendingOutput();

// Closes the output: the file, or the printer's target (a spooler pipe then prints its job and
// says how it went). The message of a failure, or "" when all went out.
std::string FinishOutput();

} // namespace dobbrin
