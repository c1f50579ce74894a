#include "platform/terminal.h"

#include "platform/console.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/control_sequences.h"
#include "platform/exit_chain.h"

namespace platform {

namespace {

namespace seq = sequences;

// Sent on every restore, prebuilt so the signal path only calls write().
constexpr auto RestoreSequence =
    seq::Join(seq::SelectGraphicRenditionReset, seq::ModifyOtherKeysReset, seq::TextCursorEnable);

// Set once by OpenTerminal before any handler that reads them is installed.
int terminalFd = -1;
bool openTried = false;
termios cookedModes{};
termios rawModes{};
bool modesSaved = false;
bool jobControlWatched = false;

// Shared with signal handlers; std::atomic<bool> is lock-free, so safe there.
std::atomic<bool> rawActive{false};
std::atomic<bool> wroteToTerminal{false}; // the restore bytes are owed
std::atomic<bool> hungUp{false};
std::atomic<bool> resized{false};
std::atomic<bool> resumed{false};

constexpr int MaxBeforeWaitHooks = 8;
BeforeWaitHook beforeWaitHooks[MaxBeforeWaitHooks] = {};
int beforeWaitHookCount = 0;
bool runningBeforeWaitHooks = false;

// write() until all is out; async-signal-safe.
void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void SetModes(const termios& modes, int when) {
    while (::tcsetattr(terminalFd, when, &modes) != 0 && errno == EINTR) {
    }
}

bool InForeground() { return ::tcgetpgrp(terminalFd) == ::getpgrp(); }

void InstallHandler(int signal, void (*handler)(int), bool onlyIfDefault) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction previous{};
    if (onlyIfDefault) {
        // A signal the parent told us to ignore (nohup, a shell without job control) stays so.
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
    }
    ::sigaction(signal, &action, nullptr);
}

void OnWindowChange(int) { resized.store(true); }

// Puts raw mode back after a stop; async-signal-safe. A job in the background must not touch
// the modes of the terminal it does not own: it is continued again when brought to the front.
void ReenterRawMode() {
    rawActive.store(true);
    wroteToTerminal.store(true);
    if (!InForeground()) return;
    WriteAll(terminalFd, seq::ModifyOtherKeysLevel1.data, seq::ModifyOtherKeysLevel1.View().size());
    SetModes(rawModes, TCSANOW);
}

void OnStop(int) {
    const int savedErrno = errno;
    const bool wasRaw = rawActive.load();
    RestoreTerminal();
    // Stop for real with the default action, here in the handler, then carry on from here.
    struct sigaction defaultAction{};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(SIGTSTP, &defaultAction, nullptr);
    sigset_t stopOnly;
    sigemptyset(&stopOnly);
    sigaddset(&stopOnly, SIGTSTP);
    ::pthread_sigmask(SIG_UNBLOCK, &stopOnly, nullptr);
    ::raise(SIGTSTP); // an orphaned process group is not stopped: then this returns at once
    InstallHandler(SIGTSTP, OnStop, false);
    if (wasRaw) ReenterRawMode();
    resumed.store(true);
    errno = savedErrno;
}

// Also after SIGSTOP, which cannot be caught: the shell may have reset the modes meanwhile.
void OnContinue(int) {
    const int savedErrno = errno;
    if (rawActive.load()) ReenterRawMode();
    resumed.store(true);
    errno = savedErrno;
}

void OpenTerminal() {
    openTried = true;
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    if (!::isatty(fd)) {
        ::close(fd);
        return;
    }
    terminalFd = fd;
    AddExitHandler(RestoreTerminal);
    InstallHandler(SIGWINCH, OnWindowChange, false);
}

termios MakeRaw(termios modes) {
    // ICRNL off keeps Enter (CR) apart from Ctrl+Enter (LF); IXON off lets Ctrl-S and Ctrl-Q
    // through as keys; IEXTEN off does the same for Ctrl-V and Ctrl-O.
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    // Signals from keys stay on for the suspend key only: Ctrl-Z stops the program as in any
    // terminal program, while Ctrl-C and Ctrl-\ arrive as keys. NOFLSH keeps the keys typed
    // ahead when Ctrl-Z is pressed.
    modes.c_lflag |= ISIG | NOFLSH;
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    // Output processing stays as it was: text written to handle 1 on this terminal still has
    // its line ends turned into CR LF.
    // Reads never block; waiting is done by poll() with a time-out.
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    return modes;
}

} // namespace

bool TerminalAvailable() {
    if (!openTried) OpenTerminal();
    return terminalFd >= 0;
}

void EnterRawMode() {
    if (rawActive.load() || !TerminalAvailable()) return;
    if (!modesSaved) {
        if (::tcgetattr(terminalFd, &cookedModes) != 0) return;
        rawModes = MakeRaw(cookedModes);
        modesSaved = true;
    }
    if (!jobControlWatched) {
        jobControlWatched = true;
        InstallHandler(SIGTSTP, OnStop, true);
        InstallHandler(SIGCONT, OnContinue, false);
    }
    // Marked first, so that a signal arriving in between still restores.
    rawActive.store(true);
    wroteToTerminal.store(true);
    WriteAll(terminalFd, seq::ModifyOtherKeysLevel1.data, seq::ModifyOtherKeysLevel1.View().size());
    // TCSANOW, not TCSAFLUSH: keys typed before the program got here are kept.
    SetModes(rawModes, TCSANOW);
}

void RestoreTerminal() {
    if (terminalFd < 0) return;
    const bool wasRaw = rawActive.exchange(false);
    const bool wrote = wroteToTerminal.exchange(false);
    if (!wasRaw && !wrote) return;
    const int savedErrno = errno;
    // Changing the modes from the background would stop us with SIGTTOU halfway out; with the
    // signal blocked the change is made, which is what leaving needs.
    sigset_t ttou;
    sigset_t previous;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &ttou, &previous);
    WriteAll(terminalFd, RestoreSequence.data, RestoreSequence.View().size());
    // TCSADRAIN, not TCSAFLUSH: the restore bytes above reach the terminal before the modes
    // change, and keys the user typed ahead are not thrown away but go to whatever reads the
    // terminal next (the shell), as type-ahead did under DOS. Flushing would drop them silently.
    if (wasRaw && modesSaved) SetModes(cookedModes, TCSADRAIN);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = savedErrno;
}

void TerminalWrite(std::string_view bytes) {
    if (!TerminalAvailable() || bytes.empty()) return;
    // Text waiting for handle 1 was written first; on a shared terminal it must show first.
    (void)FlushStdOut();
    wroteToTerminal.store(true);
    WriteAll(terminalFd, bytes.data(), bytes.size());
}

int TerminalRead(unsigned char* buffer, int capacity, int timeoutMs) {
    if (!TerminalAvailable() || hungUp.load()) return -1;
    if (capacity <= 0) return 0;
    pollfd request{terminalFd, POLLIN, 0};
    const int ready = ::poll(&request, 1, timeoutMs < 0 ? -1 : timeoutMs);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready == 0) return 0;
    if (request.revents & POLLIN) {
        const ssize_t n = ::read(terminalFd, buffer, static_cast<std::size_t>(capacity));
        if (n > 0) return static_cast<int>(n);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
        if (n < 0 || (request.revents & (POLLHUP | POLLERR))) {
            hungUp.store(true);
            return -1;
        }
        return 0;
    }
    if (request.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        hungUp.store(true);
        return -1;
    }
    return 0;
}

bool TerminalInForeground() { return TerminalAvailable() && InForeground(); }

std::optional<TerminalDimensions> TerminalSize() {
    if (!TerminalAvailable()) return std::nullopt;
    winsize size{};
    if (::ioctl(terminalFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return std::nullopt;
    return TerminalDimensions{size.ws_row, size.ws_col};
}

bool TerminalResized() { return resized.exchange(false); }

bool TerminalResumed() { return resumed.exchange(false); }

void AddBeforeWaitHook(BeforeWaitHook hook) {
    if (hook == nullptr) return;
    for (int i = 0; i < beforeWaitHookCount; ++i)
        if (beforeWaitHooks[i] == hook) return;
    // The layer adds a handful at most (flush handle 1, show text memory); more is a fault in
    // the layer itself, and dropping the extra hook beats writing past the table.
    if (beforeWaitHookCount < MaxBeforeWaitHooks) beforeWaitHooks[beforeWaitHookCount++] = hook;
}

void RunBeforeWaitHooks() {
    // A hook that itself waits (a delay, a key test) must not run the hooks again.
    if (runningBeforeWaitHooks) return;
    runningBeforeWaitHooks = true;
    for (int i = 0; i < beforeWaitHookCount; ++i) beforeWaitHooks[i]();
    runningBeforeWaitHooks = false;
}

} // namespace platform
