// Runs a program on a pseudo-terminal and reads its screen through a real terminal emulator
// (libvterm), for end-to-end screen tests. See tests/terminal/README.md.
//
// Rows and columns are counted from 1, as on Platen's screens. Every wait is bounded: a child
// that hangs is killed and the test fails, it never hangs the suite.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/terminal/keys.h"

namespace terminal_test {

using Milliseconds = std::chrono::milliseconds;

// Default limits of the waits. PLATEN_TEST_TIMEOUT_SCALE (a number, default 1) multiplies every
// time-out and settle time, for slow machines and sanitizer builds.
inline constexpr Milliseconds DefaultTimeout{5000};
inline constexpr Milliseconds DefaultSettle{150};
Milliseconds Scaled(Milliseconds time);

// A cell colour as the emulator holds it.
struct Colour {
    enum class Kind : std::uint8_t { Default, Indexed, Rgb };
    Kind kind = Kind::Default;
    std::uint8_t index = 0; // Indexed: 0-7 from SGR 30-37/40-47, 8-15 from SGR 90-97/100-107
    std::uint8_t red = 0, green = 0, blue = 0; // Rgb

    static Colour Default() { return {}; }
    static Colour Indexed(std::uint8_t index) { return {Kind::Indexed, index, 0, 0, 0}; }
    static Colour Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return {Kind::Rgb, 0, r, g, b};
    }
    bool operator==(const Colour&) const = default;
    // "default", the index ("12"), or "#rrggbb".
    std::string ToString() const;
};
void PrintTo(const Colour& colour, std::ostream* out);

// ANSI colour numbers (the n of SGR 30+n), for readable expectations: Colour::Indexed(Ansi::Blue).
namespace Ansi {
enum : std::uint8_t { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };
inline constexpr std::uint8_t Bright = 8; // Ansi::Bright + Ansi::Blue is SGR 94 / 104
} // namespace Ansi

// One character cell of the emulated screen.
struct Cell {
    char32_t character = U' '; // blank cells (erased or never written) read as a space
    int width = 1;             // 2 for the first cell of a wide character
    Colour foreground, background;
    bool bold = false, underline = false, italic = false, blink = false, reverse = false,
         strike = false;
    bool operator==(const Cell&) const = default;
};
void PrintTo(const Cell& cell, std::ostream* out);

// The PC attribute byte a cell shows, read back the usual way: ANSI colour n is the CGA colour
// with bits 0 and 2 swapped (ANSI red 1 is CGA red 4); bold or an index 8-15 sets the intensity
// bit 3; a background index 8-15 or blink sets bit 7; reverse swaps the nibbles. Default colours
// read as 7 on 0. nullopt for colours outside the 16 (256-colour indices, RGB).
std::optional<std::uint8_t> PcAttribute(const Cell& cell);

struct Position {
    int row = 0;    // from 1
    int column = 0; // from 1
    bool operator==(const Position&) const = default;
};
void PrintTo(const Position& position, std::ostream* out);

// How the child ended.
struct ExitStatus {
    bool exited = false; // it called exit: see code
    int code = -1;
    int signal = 0;        // it was ended by this signal
    bool timedOut = false; // it did not end in time and the harness killed it
    static ExitStatus Code(int code) { return {true, code, 0, false}; }
    static ExitStatus Signal(int signal) { return {false, -1, signal, false}; }
    bool operator==(const ExitStatus&) const = default;
    std::string ToString() const;
};
void PrintTo(const ExitStatus& status, std::ostream* out);

enum class Trim { Trailing, None };

// What to run. Fields in this order, so tests can use designated initialisers:
//   term.Start({.program = FixturePath("echo_keys"), .args = {"--status", "3"}, .rows = 50})
struct Launch {
    // (Every field has an initialiser, so g++ does not warn about the ones a test leaves out.)
    std::string program{};                                  // path of the executable
    std::vector<std::string> args{};                        // argv[1..]
    std::vector<std::pair<std::string, std::string>> env{}; // set in the child's environment
    std::vector<std::string> unsetEnv{};                    // removed from it
    std::string directory{};                                // working directory; empty: ours
    int rows = 25;
    int columns = 80;
    // Empty: the pty. Otherwise stdin is read from this file, stdout/stderr are written
    // (truncated) to it. /dev/tty stays the pty either way.
    std::string stdinFile{}, stdoutFile{}, stderrFile{};
};

struct TerminalState; // the child, the pty and the emulator (tests/terminal/harness_state.h)

// One program on one pseudo-terminal of a fixed size, and the emulator reading its screen.
// The child gets the pty as its controlling terminal and stdin/stdout/stderr, TERM=xterm-256color
// (unless Launch.env sets it), no LINES or COLUMNS, and the test's environment otherwise
// (ctest sets PLATEN_NOSOUND=1). The emulator answers the child's queries (cursor position,
// device attributes) as a terminal would, whenever the harness waits.
class TestTerminal {
  public:
    TestTerminal();
    ~TestTerminal(); // kills a child that still runs
    TestTerminal(const TestTerminal&) = delete;
    TestTerminal& operator=(const TestTerminal&) = delete;

    // Starts the program. One program per TestTerminal. Fails when the pty or fork fails; an
    // executable that cannot be run shows as exit code 127 with a message on the screen.
    testing::AssertionResult Start(const Launch& launch);

    // --- Waiting: each pumps output into the emulator and answers queries while it waits.
    // Until no output came for `settle` (or the output ended); fails after `timeout`.
    testing::AssertionResult WaitQuiet(Milliseconds settle = DefaultSettle,
                                       Milliseconds timeout = DefaultTimeout);
    // Until `text` shows on one row of the screen; the failure message holds the screen.
    testing::AssertionResult WaitForText(std::string_view text,
                                         Milliseconds timeout = DefaultTimeout);
    // Until `ready()` holds, checked after each piece of output; `what` names it in the failure.
    testing::AssertionResult WaitUntil(const std::function<bool()>& ready, std::string_view what,
                                       Milliseconds timeout = DefaultTimeout);
    // Until the child has ended and all its output is read. On time-out the child is killed,
    // the test fails (non-fatally) and the status says timedOut. Later calls return the same.
    ExitStatus WaitExit(Milliseconds timeout = DefaultTimeout);

    // --- Input.
    // Writes bytes to the child as typed keys (Key:: helpers, or text as UTF-8).
    testing::AssertionResult Type(std::string_view bytes, Milliseconds timeout = DefaultTimeout);
    // Type, then WaitQuiet: one key and the screen it leads to. The settle time is longer than
    // the key decoder's escape time-out, so a lone Key::Esc counts as Esc.
    testing::AssertionResult Press(std::string_view key, Milliseconds settle = DefaultSettle);
    // Changes the terminal size, as a window resize does (the child gets SIGWINCH).
    void Resize(int rows, int columns);
    // Sends a signal to the child (SIGTERM, SIGHUP, SIGINT ...).
    void SendSignal(int signal);
    // Kills the child's process group now (SIGKILL) and reaps it.
    void Kill();
    bool Running(); // started, and not yet seen to end

    // --- The screen, as the emulator shows it now.
    int Rows() const;
    int Columns() const;
    // One row as UTF-8, trailing blanks removed unless Trim::None.
    std::string RowText(int row, Trim trim = Trim::Trailing) const;
    // `length` cells from (row, column) as UTF-8, blanks kept.
    std::string TextAt(int row, int column, int length) const;
    // Every row, trailing blanks removed, each ended by '\n'.
    std::string ScreenText() const;
    // Where `text` first shows on one row (reading order); nullopt when it does not.
    std::optional<Position> FindText(std::string_view text) const;
    Cell CellAt(int row, int column) const;
    Position CursorPosition() const;
    bool CursorVisible() const; // DECTCEM, as the child last set it
    bool AltScreen() const;     // the alternate screen is shown
    int BellCount() const;      // BEL characters received
    std::string Title() const;  // window title (OSC 0/2)
    // Lines pushed off the top by scrolling, oldest first, trailing blanks removed.
    const std::vector<std::string>& ScrolledOff() const;
    // Every byte the child wrote to the pty, in order.
    const std::string& Output() const;
    // A compact dump for golden files and failure messages: a header with the size and the
    // cursor (its place only when it shows), the text rows, then an attribute map (one letter per
    // cell, '.' for the default pen, only rows that hold other pens) and the legend of the pens.
    std::string ScreenDump() const;

    // --- The terminal modes, typically checked after WaitExit.
    // The pty's termios now (the modes the child left); nullopt before Start.
    std::optional<termios> TermiosOfPty() const;
    // The pty's line modes (input, output, control and local flags) are those it started with
    // (cooked: ICANON, ECHO, ISIG ...) and the cursor is visible. The failure names what differs.
    testing::AssertionResult TerminalRestored() const;

  private:
    std::unique_ptr<TerminalState> state_;
};

// A test-only program built from tests/terminal/fixtures/<name>.cpp.
std::string FixturePath(std::string_view name);
// One of Platen's programs (korvan, dobbrin, vedrel, tarnwick, wendimar) in the build's bin/.
std::string ProgramPath(std::string_view name);

// Compares `actual` with tests/terminal/golden/<name>; with UPDATE_GOLDEN=1 in the environment
// it writes the file instead. The failure shows the lines that differ.
testing::AssertionResult MatchesGolden(const std::string& actual, std::string_view name);

// A fresh temporary directory, removed with everything in it at the end of its scope.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& Path() const { return path_; }
    // Writes a file below the directory (creating folders); returns its full path.
    std::string WriteFile(std::string_view relativePath, std::string_view contents) const;
    // A file's contents; empty when it cannot be read.
    std::string ReadFile(std::string_view relativePath) const;

  private:
    std::string path_;
};

} // namespace terminal_test
