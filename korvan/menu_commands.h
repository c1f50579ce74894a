// The menu's commands on the output channel: F5 sends a test line, F7 sends or prints files
// (one, or a series named by a wildcard). F9 is in switch_output.h.
#pragma once

#include <string_view>

namespace korvan {

// The 64-character test line.
inline constexpr std::string_view TestLineText =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ 1234567890 abcdefghijklmnopqrstuvwxyz";

// F5: the test line and CR LF to the output after its test (a file's drive must take writes, a
// printer or device must be ready), with a message on row 24; then the menu is drawn again.
void TestLine();

// F7: asks for a file to copy to the output (a file output) or to print. A name with "*" or "?"
// is a series: each matching file but the output file itself is asked about (Y, N, Esc); a copy
// that failed is offered again, one that may have scrambled the output ends the series. Each
// copy's message shows on row 24; then the status line comes back.
void SendFiles();

} // namespace korvan
