// What a TestTerminal holds: the child, the pty and the emulator. Shared by the harness files only.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

#include <vterm.h>

#include "tests/terminal/harness.h"

namespace terminal_test {

struct TerminalState {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermState* vtState = nullptr;

    int master = -1;
    pid_t pid = -1;
    std::string program;
    bool outputClosed = false; // the pty gave EIO: every process holding the slave has gone
    bool reaped = false;
    ExitStatus status;

    std::string toChild; // typed keys and the emulator's replies, not yet written
    std::string output;  // every byte the child wrote

    bool cursorVisible = true;
    bool altScreen = false;
    int bells = 0;
    std::string title;
    std::vector<std::string> scrolledOff;

    termios startModes{};
    bool haveStartModes = false;
};

// A row of libvterm cells as UTF-8 (wide-character continuation cells skipped, blanks as spaces).
std::string CellsToUtf8(const VTermScreenCell* cells, int count);
// A libvterm cell as the harness reports it.
Cell ToCell(const VTermScreenCell& cell);

} // namespace terminal_test
