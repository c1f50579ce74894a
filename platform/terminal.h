// The controlling terminal (/dev/tty): raw key input and restoring its modes on every way out.
#pragma once

#include <string_view>

namespace platform {

// Opens /dev/tty once; false when the process has no controlling terminal.
bool TerminalAvailable();
// No echo, no line mode, no signals from keys (Ctrl-C arrives as byte 3). The previous modes
// are restored by RestoreTerminal, which the exit chain runs on every way out.
void EnterRawMode();
void RestoreTerminal();
// Writes bytes to the terminal (used by the screen renderer and the bell); ignored without one.
void TerminalWrite(std::string_view bytes);
// Waits up to timeoutMs for input bytes from the terminal; returns how many were read (0 on
// time-out, -1 without a terminal). A negative timeout waits without limit.
int TerminalRead(unsigned char* buffer, int capacity, int timeoutMs);

// Work that must happen before the program waits (a key read, a key test, a delay): flushing
// handle 1 and showing text memory on the terminal. Hooks run in the order they were added.
using BeforeWaitHook = void (*)();
void AddBeforeWaitHook(BeforeWaitHook hook);
void RunBeforeWaitHooks();

} // namespace platform
