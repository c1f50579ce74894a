// Command-line mode: the instructions named on the command line go to the printer, each
// reported on the console, and the program ends.
#pragma once

#include <string>

namespace korvan {

// The banner line of command-line mode: Banner + CR LF, cut to 80, without leading spaces.
std::string BannerLine();

// Writes the banner line (unless Quiet), tests LPT1 (a printer that is not ready ends the run
// with its status text), then handles every entry of CommandList in order: a waiting Esc or
// Ctrl-C ends the run with "Simon said QUIT."; the codes of every matching instruction go to
// the DOS standard printer (a failed write: "Printer went to sleep."), and one report line per
// entry goes to the console (unless Quiet). When anything was sent, the printer target is
// closed (a spooler that fails: "Printer went to sleep.") and the run ends with "That's it.",
// else with the error "GIGO.". Never returns.
[[noreturn]] void SendCommandLine();

} // namespace korvan
