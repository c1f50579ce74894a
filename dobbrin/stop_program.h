// Dobbrin's two ways out: its own stop, and the error routine of the printer-data loader.
#pragma once

#include <string_view>

namespace dobbrin {

// msg (cut to 80; with "Error: " in front and the error sound when isError) and CR LF to
// standard output; readfile and an output file are closed, the blocks freed, and the program
// ends with exit code 1 after an error, else 0. Before a message of success the output is
// closed, and a failure to close it turns the message into the output's error.
[[noreturn]] void StopProgram(bool isError, std::string_view msg);

// A printer-data error (loader, code notation, listing): "Error: " + msg (cut to 80) on standard
// error, the KORVAN.LST line when a listing was filed, the error sound, exit code 1.
[[noreturn]] void LoaderError(std::string_view msg);

} // namespace dobbrin
