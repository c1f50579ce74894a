#include "platform/command_processor.h"

#include <atomic>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/dos_name.h"
#include "platform/exit_chain.h"
#include "platform/screen_output.h"
#include "platform/terminal.h"

extern char** environ;

namespace platform {

namespace {

constexpr std::string_view DosCommandProcessor = "COMMAND.COM";
constexpr std::string_view DefaultShell = "/bin/sh";

std::string_view LastComponent(std::string_view name) {
    const auto cut = name.find_last_of("\\/:");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

bool IsEnvSizeSwitch(std::string_view word) {
    return word.size() >= 3 && word[0] == '/' && (word[1] == 'e' || word[1] == 'E') &&
           word[2] == ':';
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

std::string ValueOf(const std::vector<std::string>& strings, std::string_view name) {
    for (const std::string& s : strings)
        if (s.size() > name.size() && s.compare(0, name.size(), name) == 0 && s[name.size()] == '=')
            return s.substr(name.size() + 1);
    return {};
}

// The null-ended pointer arrays execve takes, built before fork so the child allocates nothing.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// SIGINT and SIGQUIT go to the child, which shares our terminal; the parent only waits.
// SIGCHLD is held so that no handler reaps the child before waitpid does.
struct HeldSignals {
    struct sigaction interrupt {};
    struct sigaction quit {};
    sigset_t mask{};
};

HeldSignals HoldSignals() {
    HeldSignals held;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &held.interrupt);
    ::sigaction(SIGQUIT, &ignore, &held.quit);
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &child, &held.mask);
    return held;
}

void ReleaseSignals(const HeldSignals& held) {
    ::sigaction(SIGINT, &held.interrupt, nullptr);
    ::sigaction(SIGQUIT, &held.quit, nullptr);
    ::sigprocmask(SIG_SETMASK, &held.mask, nullptr);
}

// In the child before exec: what we ignored on purpose goes back to what the user gave us, and
// SIGPIPE, which this program ignores for itself, to its default, as a shell expects it.
void ResetChildSignals(const HeldSignals& held) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = held.interrupt.sa_handler == SIG_IGN ? SIG_IGN : SIG_DFL;
    ::sigaction(SIGINT, &action, nullptr);
    action.sa_handler = held.quit.sa_handler == SIG_IGN ? SIG_IGN : SIG_DFL;
    ::sigaction(SIGQUIT, &action, nullptr);
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &action, nullptr);
    ::sigprocmask(SIG_SETMASK, &held.mask, nullptr);
}

// Whether we held the terminal's foreground before the child, so it can be taken back from a
// child that ended (or was killed) while a job of its own held it.
class ForegroundGuard {
  public:
    ForegroundGuard() {
        fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0) wasForeground_ = ::tcgetpgrp(fd_) == ::getpgrp();
    }
    ~ForegroundGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    ForegroundGuard(const ForegroundGuard&) = delete;
    ForegroundGuard& operator=(const ForegroundGuard&) = delete;

    void Reclaim() {
        if (fd_ < 0 || !wasForeground_ || ::tcgetpgrp(fd_) == ::getpgrp()) return;
        // A background process group asking for the foreground gets SIGTTOU unless it is held.
        sigset_t ttou, previous;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        ::sigprocmask(SIG_BLOCK, &ttou, &previous);
        (void)::tcsetpgrp(fd_, ::getpgrp());
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    }

  private:
    int fd_ = -1;
    bool wasForeground_ = false;
};

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// The child while it runs, for the exit chain: a signal that ends the program hangs the child
// up too, as the terminal's hang-up would, rather than leaving it orphaned on the terminal.
std::atomic<pid_t> runningChild{0};
bool hangUpHandlerAdded = false;

// Async-signal-safe: kill only.
void HangUpRunningChild() {
    const pid_t child = runningChild.load();
    if (child <= 0 || !ExitChainRunsForSignal()) return;
    for (pid_t target : {child, static_cast<pid_t>(-child)}) { // a shell may lead a group
        (void)::kill(target, SIGHUP);
        (void)::kill(target, SIGCONT);
    }
}

pid_t WaitFor(pid_t pid, int& status) {
    pid_t got;
    do
        got = ::waitpid(pid, &status, 0);
    while (got < 0 && errno == EINTR);
    return got;
}

// Starts the child and waits for it. The exec's errno comes back through a pipe that closes
// on a successful exec, so a program that cannot be started is told apart from one that ran.
Result<int> StartAndWait(ProgramLaunch& launch, std::vector<std::string>& envStrings) {
    std::vector<std::string> argStrings;
    argStrings.reserve(launch.args.size() + 1);
    argStrings.push_back(launch.path);
    for (std::string& arg : launch.args)
        argStrings.push_back(arg);
    std::vector<char*> argv = PointersTo(argStrings);
    std::vector<char*> envp = PointersTo(envStrings);

    int report[2];
    if (::pipe(report) != 0) return Failure{DosError::TooManyOpenFiles, errno};
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(report[1], F_SETFD, FD_CLOEXEC);

    const HeldSignals held = HoldSignals();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        ResetChildSignals(held);
        ::execve(argv[0], argv.data(), envp.data());
        const int err = errno;
        (void)!::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    const int forkErrno = errno;
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        ReleaseSignals(held);
        return Failure{DosError::TooManyOpenFiles, forkErrno};
    }

    int execErrno = 0;
    ssize_t got;
    do
        got = ::read(report[0], &execErrno, sizeof execErrno);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);

    int status = 0;
    if (!hangUpHandlerAdded) {
        hangUpHandlerAdded = true;
        AddExitHandler(HangUpRunningChild);
    }
    runningChild.store(pid);
    const pid_t reaped = WaitFor(pid, status);
    runningChild.store(0);
    ReleaseSignals(held);
    if (got == static_cast<ssize_t>(sizeof execErrno))
        return Failure{DosErrorFromErrno(execErrno, DosError::FileNotFound), execErrno};
    return reaped == pid ? ExitCodeOf(status) : -1;
}

} // namespace

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> strings;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        strings.emplace_back(*entry);
    return strings;
}

std::vector<std::string> EnvironmentStrings(std::span<const std::uint8_t> block) {
    std::vector<std::string> strings;
    std::size_t i = 0;
    while (i < block.size() && block[i] != 0) {
        std::size_t end = i;
        while (end < block.size() && block[end] != 0)
            ++end;
        // The string's 0 and the list's final 0 must both lie inside the block.
        if (end + 1 >= block.size()) break;
        strings.emplace_back(reinterpret_cast<const char*>(block.data() + i), end - i);
        i = end + 1;
    }
    return strings;
}

ProgramLaunch ResolveCommandProcessor(std::string_view comspec, std::string_view parameters,
                                      std::string_view shellVariable) {
    ProgramLaunch launch;
    if (comspec.empty() || SameDosName(LastComponent(comspec), DosCommandProcessor)) {
        launch.path =
            shellVariable.empty() ? std::string(DefaultShell) : std::string(shellVariable);
    } else {
        const auto host = HostPathForExisting(comspec);
        launch.path = host ? *host : std::string(comspec);
    }
    for (std::string& word : Words(parameters))
        if (!IsEnvSizeSwitch(word)) launch.args.push_back(std::move(word));
    return launch;
}

Result<int> RunCommandProcessor(std::string_view comspec, std::string_view parameters,
                                std::span<const std::uint8_t> environment) {
    std::vector<std::string> envStrings = EnvironmentStrings(environment);
    ProgramLaunch launch =
        ResolveCommandProcessor(comspec, parameters, ValueOf(envStrings, "SHELL"));

    // What the program wrote so far shows before the child writes anything.
    RunBeforeWaitHooks();
    (void)FlushStdOut();
    ForegroundGuard foreground;
    RestoreTerminal();

    Result<int> result = StartAndWait(launch, envStrings);

    foreground.Reclaim();
    if (TerminalInForeground()) EnterRawMode();
    InvalidateScreen();
    return result;
}

} // namespace platform
