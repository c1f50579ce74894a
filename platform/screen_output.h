// Showing text memory on the controlling terminal: a diff of what changed, before every wait
// (key read, key test, delay) and at exit. Without a terminal, writes stay in text memory.
#pragma once

#include <optional>
#include <string_view>

#include "platform/terminal.h"

namespace platform {

// Adds FlushScreen to the before-wait hooks and FinishScreen to the exit chain; once.
void StartScreenOutput();

// Draws what changed in text memory, the cursor and the blink mode since the last frame, as
// one write. Nothing is written when nothing changed or there is no terminal.
void FlushScreen();

// The terminal no longer shows what was drawn (a child program used it): the next flush
// draws every known cell again. A resize or a resume is noticed by FlushScreen itself.
void InvalidateScreen();

// The exit step: a last FlushScreen, then, when anything was ever drawn, the cursor shown and
// one line end at it, so the shell's prompt starts on a line of its own.
void FinishScreen();

// The smallest window the program's screens need (Korvan's menu: 80 columns, 24 rows). In a
// smaller window a notice with the size needed and the size there is stands in for the
// screen, and the screen is drawn again in full as soon as the window is large enough; the
// last frame at exit is drawn whatever the size. 0 needs nothing (the default).
void SetScreenNeeds(int rows, int columns);

// True once a frame has been drawn.
bool ScreenWasDrawn();

// The size frames are drawn for: the terminal's window (or the test sink's), nullopt when
// there is no terminal.
std::optional<TerminalDimensions> ScreenOutputSize();

// Sends frames to sink, as for a terminal of rows x columns, instead of to the terminal
// (tests and benchmarks); the renderer starts afresh. A null sink goes back to the terminal.
using ScreenSink = void (*)(std::string_view bytes);
void UseScreenSink(ScreenSink sink, int rows, int columns);

} // namespace platform
