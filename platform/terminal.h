// The controlling terminal (/dev/tty): raw key input and restoring its modes on every way out.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Opens /dev/tty once; false when the process has no controlling terminal. Without one every
// call below is a no-op (reads give -1). The first successful open adds RestoreTerminal to
// the exit chain and starts watching for window size changes.
bool TerminalAvailable();
// No echo, no line mode, no signals from keys but Ctrl-Z's stop (Ctrl-C arrives as byte 3),
// no XON/XOFF, CR not turned into LF (so Enter and Ctrl+Enter differ), and xterm's
// modifyOtherKeys on. The modes
// found at the first call are the ones RestoreTerminal puts back. Cheap when already raw.
void EnterRawMode();
// Back to the modes found at start, default colours, cursor visible, modifyOtherKeys off.
// Async-signal-safe (the exit chain may run it from a signal handler); a second call does
// nothing. EnterRawMode may be called again afterwards (after a child shell, say).
void RestoreTerminal();
// Writes bytes to the terminal (used by the screen renderer and the bell); ignored without one.
void TerminalWrite(std::string_view bytes);
// Waits up to timeoutMs for input bytes from the terminal; returns how many were read (0 on
// time-out or when a signal broke the wait, -1 without a terminal or after it hung up).
// A negative timeout waits without limit.
int TerminalRead(unsigned char* buffer, int capacity, int timeoutMs);

// True when this process is in the terminal's foreground (not a job sent to the background).
// A background job that touched the modes or read keys would be stopped by the system.
bool TerminalInForeground();

// The window size in character cells; nullopt without a terminal or when it does not say.
struct TerminalDimensions {
    int rows = 0;
    int columns = 0;
    bool operator==(const TerminalDimensions&) const = default;
};
std::optional<TerminalDimensions> TerminalSize();
// True once after each change of the window size (SIGWINCH): the renderer asks TerminalSize
// again and redraws.
bool TerminalResized();
// True once after the program was stopped (Ctrl-Z from a shell's kill, SIGSTOP) and continued:
// the modes were put back for the shell meanwhile and are raw again now, and what the screen
// showed may be gone, so the renderer redraws in full.
bool TerminalResumed();

// Work that must happen before the program waits (a key read, a key test, a delay): flushing
// handle 1 and showing text memory on the terminal. Hooks run in the order they were added.
using BeforeWaitHook = void (*)();
void AddBeforeWaitHook(BeforeWaitHook hook);
void RunBeforeWaitHooks();

} // namespace platform
