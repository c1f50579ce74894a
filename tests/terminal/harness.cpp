// The child on its pty, and the pump that moves bytes between it and the emulator.
#include "tests/terminal/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "tests/terminal/harness_state.h"

// Runs one program under a pseudo-terminal and keeps a libvterm screen in step with its output.
// Start builds the emulator, forks and keeps the master side; after that bytes move only inside
// Pump, which the waits and Type call in short slices. Output goes to the emulator, whose
// callbacks record into the shared TerminalState and queue replies in toChild for a later Pump to
// write. Two flags end a run separately: outputClosed, set by Pump, and reaped, set by Reap. No
// thread works in the background, so the screen is as old as the last pump.
extern char** environ;

namespace terminal_test {
namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds until the deadline, rounded down, and 0 once it has passed. With 0.6 ms left
// it gives 0, which is why callers add 1 before the value reaches poll.
int Remaining(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// --- libvterm callbacks: `user` is the TerminalState.

void OnEmulatorOutput(const char* bytes, size_t length, void* user) {
    // Replies to queries (DSR 6 -> CPR, DA ...) go back to the child like typed bytes.
    static_cast<TerminalState*>(user)->toChild.append(bytes, length);
}

int OnSetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto& state = *static_cast<TerminalState*>(user);
    switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
        state.cursorVisible = value->boolean != 0;
        break;
    case VTERM_PROP_ALTSCREEN:
        state.altScreen = value->boolean != 0;
        break;
    case VTERM_PROP_TITLE:
        state.title = value->string ? value->string : "";
        break;
    default:
        break;
    }
    return 1;
}

int OnBell(void* user) {
    ++static_cast<TerminalState*>(user)->bells;
    return 1;
}

int OnPushLine(int columns, const VTermScreenCell* cells, void* user) {
    std::string line = CellsToUtf8(cells, columns);
    // A row of blanks gives npos, and npos + 1 wraps to 0, so the whole line is erased and an
    // empty string is stored; "ab  " finds 1 and is cut at 2.
    line.erase(line.find_last_not_of(' ') + 1);
    static_cast<TerminalState*>(user)->scrolledOff.push_back(std::move(line));
    return 1;
}

// The entries are matched by position: libvterm's struct wants damage, moverect, movecursor,
// settermprop, bell, resize, sb_pushline, sb_popline in that order. A null entry means the event
// is not reported.
constexpr VTermScreenCallbacks screenCallbacks = {
    nullptr, nullptr, nullptr, OnSetTermProp, OnBell, nullptr, OnPushLine, nullptr,
};

// The child's environment: ours, minus what the launch unsets and the size variables (the
// program must ask the pty), plus TERM and the launch's own settings.
std::vector<std::string> ChildEnvironment(const Launch& launch) {
    // Tells which inherited entries to leave out. A name set in launch.env is dropped here as
    // well, so the old value does not sit beside the new one: with TERM=dumb around the test and
    // TERM=vt100 in launch.env, only vt100 arrives.
    auto overridden = [&](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        if (name == "LINES" || name == "COLUMNS" || name == "TERM") return true;
        for (const auto& n : launch.unsetEnv)
            if (name == n) return true;
        for (const auto& [n, v] : launch.env)
            if (name == n) return true;
        return false;
    };
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        if (!overridden(*entry)) result.emplace_back(*entry);
    }
    bool termSet = false;
    for (const auto& [name, value] : launch.env) {
        result.push_back(name + "=" + value);
        termSet = termSet || name == "TERM";
    }
    if (!termSet) result.emplace_back("TERM=xterm-256color");
    return result;
}

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

// In the forked child: only async-signal-safe calls from here to exec.
[[noreturn]] void RunChild(int slave, const Launch& launch, char* const* argv, char* const* envp) {
    // login_tty starts a new session with the pty as controlling terminal and as descriptors 0 to
    // 2. The new session also makes the child's pid its process group id, which the kill calls on
    // -pid depend on.
    if (login_tty(slave) != 0) _exit(126);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    // Ignored signals and the blocked mask survive exec, so without this the program would inherit
    // how the test runner was set up. The calls for SIGKILL and SIGSTOP fail and change nothing.
    for (int sig = 1; sig < NSIG; ++sig)
        sigaction(sig, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    auto redirect = [](const std::string& path, int fd, int flags) {
        if (path.empty()) return;
        const int file = open(path.c_str(), flags, 0644);
        if (file < 0 || dup2(file, fd) < 0) {
            WriteAll(2, "terminal_test: cannot open ");
            WriteAll(2, path);
            WriteAll(2, "\r\n");
            _exit(126);
        }
        close(file);
    };
    // stderr is replaced last, so that a failure to open one of the three files is still printed
    // on the pty. The paths are opened before chdir and so are relative to the test's directory,
    // not to launch.directory.
    redirect(launch.stdinFile, 0, O_RDONLY);
    redirect(launch.stdoutFile, 1, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(launch.stderrFile, 2, O_WRONLY | O_CREAT | O_TRUNC);
    if (!launch.directory.empty() && chdir(launch.directory.c_str()) != 0) {
        WriteAll(2, "terminal_test: cannot enter directory\r\n");
        _exit(126);
    }
    execve(launch.program.c_str(), argv, envp);
    WriteAll(2, "terminal_test: cannot run ");
    WriteAll(2, launch.program);
    WriteAll(2, "\r\n");
    _exit(127);
}

// Reaps the child if it has ended; true once it has.
bool Reap(TerminalState& state, int options) {
    if (state.reaped || state.pid <= 0) return state.reaped;
    int raw = 0;
    const pid_t done = waitpid(state.pid, &raw, options);
    if (done != state.pid) return false;
    state.reaped = true;
    if (WIFEXITED(raw)) state.status = ExitStatus::Code(WEXITSTATUS(raw));
    if (WIFSIGNALED(raw)) state.status = ExitStatus::Signal(WTERMSIG(raw));
    return true;
}

// Moves bytes for at most `budgetMs`: waits for the pty, feeds what the child wrote into the
// emulator and writes what waits for the child. Returns true when output arrived.
bool Pump(TerminalState& state, int budgetMs) {
    if (state.master < 0) return false;
    pollfd fd{state.master, 0, 0};
    if (!state.outputClosed) fd.events |= POLLIN;
    // Asked for only while bytes wait, because a pty with room counts as writable and poll would
    // then return at once on each round.
    if (!state.toChild.empty() && !state.outputClosed) fd.events |= POLLOUT;
    if (fd.events == 0) {
        // Nothing can move; don't spin while the caller waits for the child to be reaped.
        std::this_thread::sleep_for(Milliseconds(std::min(budgetMs, 2)));
        return false;
    }
    if (poll(&fd, 1, budgetMs) <= 0) return false;
    if (fd.revents & POLLOUT) {
        // May take only part of the queue; the rest stays for the next call. Replies that the read
        // below triggers are queued too late for this round and also go out then.
        const ssize_t n = write(state.master, state.toChild.data(), state.toChild.size());
        if (n > 0) state.toChild.erase(0, static_cast<size_t>(n));
    }
    bool gotOutput = false;
    // Hang-up and error are reported unasked and must lead to a read as well: the failing read
    // sets outputClosed, without which poll would report the hang-up again immediately on each
    // call.
    if (fd.revents & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[65536];
        // Reads until EAGAIN, which needs the O_NONBLOCK set in Start; on a blocking descriptor
        // the read after the last byte would stall past the budget.
        for (;;) {
            const ssize_t n = read(state.master, buffer, sizeof buffer);
            if (n > 0) {
                state.output.append(buffer, static_cast<size_t>(n));
                vterm_input_write(state.vt, buffer, static_cast<size_t>(n));
                gotOutput = true;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // EIO (or end of file): every holder of the slave side has closed it.
            if (n == 0 || errno != EAGAIN) state.outputClosed = true;
            break;
        }
    }
    return gotOutput;
}

} // namespace

TestTerminal::TestTerminal() : state_(std::make_unique<TerminalState>()) {}

TestTerminal::~TestTerminal() {
    Kill();
    // Whatever the program started in its process group (a shell, say) must not outlive the test.
    if (state_->pid > 0) kill(-state_->pid, SIGKILL);
    if (state_->master >= 0) close(state_->master);
    if (state_->vt) vterm_free(state_->vt);
}

testing::AssertionResult TestTerminal::Start(const Launch& launch) {
    TerminalState& state = *state_;
    if (state.pid > 0) return testing::AssertionFailure() << "Start called twice";
    if (launch.rows < 1 || launch.columns < 1) return testing::AssertionFailure() << "bad size";

    state.program = launch.program;
    state.vt = vterm_new(launch.rows, launch.columns);
    vterm_set_utf8(state.vt, 1);
    vterm_output_set_callback(state.vt, OnEmulatorOutput, &state);
    state.vtState = vterm_obtain_state(state.vt);
    state.screen = vterm_obtain_screen(state.vt);
    vterm_screen_enable_altscreen(state.screen, 1);
    vterm_screen_set_callbacks(state.screen, &screenCallbacks, &state);
    vterm_screen_reset(state.screen, 1);

    // Everything the child needs is built before fork: after it, only exec-safe calls.
    std::vector<std::string> args{launch.program};
    // All strings are in place before any pointer is taken, as growing the vector could move short
    // strings and leave argv dangling.
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = ChildEnvironment(launch);
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    winsize size{};
    size.ws_row = static_cast<unsigned short>(launch.rows);
    size.ws_col = static_cast<unsigned short>(launch.columns);
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        return testing::AssertionFailure() << "openpty: " << std::strerror(errno);
    }
    // Read before the child can change them: these are the modes TerminalRestored expects back.
    state.haveStartModes = tcgetattr(slave, &state.startModes) == 0;

    const pid_t pid = fork();
    if (pid < 0) {
        const int error = errno;
        close(master);
        close(slave);
        return testing::AssertionFailure() << "fork: " << std::strerror(error);
    }
    if (pid == 0) {
        close(master);
        RunChild(slave, launch, argv.data(), envp.data());
    }
    // While this process held the slave open, the master would not see the end of the output and
    // outputClosed would stay false.
    close(slave);
    fcntl(master, F_SETFD, FD_CLOEXEC); // later children must not hold this pty open
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    state.master = master;
    state.pid = pid;
    return testing::AssertionSuccess();
}

testing::AssertionResult TestTerminal::WaitQuiet(Milliseconds settle, Milliseconds timeout) {
    TerminalState& state = *state_;
    const auto deadline = Clock::now() + Scaled(timeout);
    // Each output pushes this forward: with a settle time of 150 ms, output at 100 ms moves the
    // end from 150 to 250 ms. A program that has not printed yet looks quiet too, so wait for a
    // known text first when that matters.
    auto quietUntil = Clock::now() + Scaled(settle);
    for (;;) {
        if (state.outputClosed || state.master < 0) return testing::AssertionSuccess();
        const auto now = Clock::now();
        if (now >= quietUntil) return testing::AssertionSuccess();
        if (now >= deadline) {
            return testing::AssertionFailure()
                   << "output did not settle within " << Scaled(timeout).count() << " ms\n"
                   << ScreenDump();
        }
        if (Pump(state, std::min(Remaining(quietUntil), Remaining(deadline)) + 1)) {
            quietUntil = Clock::now() + Scaled(settle);
        }
    }
}

testing::AssertionResult TestTerminal::WaitUntil(const std::function<bool()>& ready,
                                                 std::string_view what, Milliseconds timeout) {
    TerminalState& state = *state_;
    const auto deadline = Clock::now() + Scaled(timeout);
    for (;;) {
        // Tested before the end of output, so a condition met by the program's last bytes still
        // counts.
        if (ready()) return testing::AssertionSuccess();
        if (state.outputClosed || state.master < 0) {
            return testing::AssertionFailure() << what << ": the program's output ended first\n"
                                               << ScreenDump();
        }
        if (Clock::now() >= deadline) {
            return testing::AssertionFailure()
                   << what << ": not within " << Scaled(timeout).count() << " ms\n"
                   << ScreenDump();
        }
        Pump(state, std::min(Remaining(deadline) + 1, 50));
    }
}

testing::AssertionResult TestTerminal::WaitForText(std::string_view text, Milliseconds timeout) {
    return WaitUntil([&] { return FindText(text).has_value(); },
                     "text \"" + std::string(text) + "\" on the screen", timeout);
}

ExitStatus TestTerminal::WaitExit(Milliseconds timeout) {
    TerminalState& state = *state_;
    if (state.pid <= 0) {
        ADD_FAILURE() << "WaitExit before Start";
        return {};
    }
    const auto deadline = Clock::now() + Scaled(timeout);
    // Reap runs on every round. When the child is gone but the pty is still open, the branch below
    // collects the rest; when the pty closes first, Pump just naps until the child can be reaped.
    while (!(Reap(state, WNOHANG) && state.outputClosed)) {
        if (state.reaped) {
            // Ended, but something it started still holds the pty: take what output comes.
            (void)WaitQuiet(Milliseconds(100), Milliseconds(1000));
            break;
        }
        if (Clock::now() >= deadline) {
            Kill();
            // Set after Kill, because Reap inside it replaces the whole status.
            state.status.timedOut = true;
            ADD_FAILURE() << state.program << " did not end within " << Scaled(timeout).count()
                          << " ms and was killed\n"
                          << ScreenDump();
            break;
        }
        Pump(state, std::min(Remaining(deadline) + 1, 20));
    }
    return state.status;
}

testing::AssertionResult TestTerminal::Type(std::string_view bytes, Milliseconds timeout) {
    TerminalState& state = *state_;
    if (state.master < 0) return testing::AssertionFailure() << "Type before Start";
    // Joins the same queue as the emulator's replies, behind those already waiting. Success means
    // that the pty has taken the bytes, not that the program has read them.
    state.toChild.append(bytes);
    const auto deadline = Clock::now() + Scaled(timeout);
    // Keep reading while writing: a child blocked on its own output would never read keys.
    while (!state.toChild.empty()) {
        if (state.outputClosed) return testing::AssertionFailure() << "the program has ended";
        if (Clock::now() >= deadline) {
            return testing::AssertionFailure() << "the program did not take the keys within "
                                               << Scaled(timeout).count() << " ms\n"
                                               << ScreenDump();
        }
        Pump(state, std::min(Remaining(deadline) + 1, 20));
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult TestTerminal::Press(std::string_view key, Milliseconds settle) {
    if (auto typed = Type(key); !typed) return typed;
    return WaitQuiet(settle);
}

void TestTerminal::Resize(int rows, int columns) {
    TerminalState& state = *state_;
    if (state.master < 0) return;
    // The emulator changes first, so the redraw that SIGWINCH sets off is read into a grid of the
    // new size.
    vterm_set_size(state.vt, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(state.master, TIOCSWINSZ, &size);
}

void TestTerminal::SendSignal(int signal) {
    // Once reaped, the pid can be given to a new process; until then it stays the child's even if
    // it has ended. Unlike Kill, this reaches the child alone, not its group.
    if (state_->pid > 0 && !state_->reaped) kill(state_->pid, signal);
}

void TestTerminal::Kill() {
    TerminalState& state = *state_;
    if (state.pid <= 0 || state.reaped) return;
    kill(-state.pid, SIGKILL); // the child leads its own session and process group
    // Right after fork the child may not have reached login_tty; there is no group with its pid
    // then, and only this second call hits it.
    kill(state.pid, SIGKILL);
    Reap(state, 0);
}

bool TestTerminal::Running() {
    return state_->pid > 0 && !Reap(*state_, WNOHANG);
}

std::optional<termios> TestTerminal::TermiosOfPty() const {
    termios modes{};
    // The master side reports the slave's modes, also after the child has closed it.
    if (state_->master < 0 || tcgetattr(state_->master, &modes) != 0) return std::nullopt;
    return modes;
}

testing::AssertionResult TestTerminal::TerminalRestored() const {
    const TerminalState& state = *state_;
    const auto now = TermiosOfPty();
    if (!now || !state.haveStartModes) return testing::AssertionFailure() << "no pty modes to read";
    std::string problems;
    // XOR shows the changed bits: 012 at start and 010 at the end differ in 02.
    auto check = [&](const char* name, tcflag_t start, tcflag_t end) {
        if (start == end) return;
        char text[120];
        std::snprintf(text, sizeof text, "%s was %#o at start, %#o at the end (differs in %#o); ",
                      name, unsigned(start), unsigned(end), unsigned(start ^ end));
        problems += text;
    };
    check("c_iflag", state.startModes.c_iflag, now->c_iflag);
    check("c_oflag", state.startModes.c_oflag, now->c_oflag);
    check("c_cflag", state.startModes.c_cflag, now->c_cflag);
    check("c_lflag", state.startModes.c_lflag, now->c_lflag);
    // Checked on top of the comparison, so a pty that began without these flags does not pass
    // either.
    if (!(now->c_lflag & ICANON)) problems += "not in line mode (ICANON off); ";
    if (!(now->c_lflag & ECHO)) problems += "echo off; ";
    // Comes from output already pumped, so call this after WaitExit, when the program's last
    // escape sequences have been read.
    if (!state.cursorVisible) problems += "cursor hidden; ";
    if (problems.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "terminal not restored: " << problems;
}

} // namespace terminal_test
