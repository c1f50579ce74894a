#include "platform/exit_chain.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace platform {

namespace {

constexpr int MaxHandlers = 64;
constexpr int ChainSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A fixed table, so that a signal handler walks it without touching the heap.
ExitHandler handlers[MaxHandlers];
std::atomic<int> handlerCount{0};
std::atomic<bool> chainRan{false};
std::atomic<bool> atExitHooked{false};
std::atomic<bool> inSignal{false};

sigset_t ChainSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ChainSignals)
        sigaddset(&set, sig);
    return set;
}

void RunHandlers() {
    if (chainRan.exchange(true)) return;
    for (int i = handlerCount.load() - 1; i >= 0; --i)
        handlers[i]();
}

// On a normal way out the chain runs with the four signals held, so that a Ctrl-C arriving
// meanwhile cannot cut the terminal restore short; the process ends before they are delivered.
void RunChainBlocked() {
    sigset_t hold = ChainSignalSet();
    sigprocmask(SIG_BLOCK, &hold, nullptr);
    RunHandlers();
}

void AtExit() {
    RunChainBlocked();
}

void HookAtExit() {
    if (!atExitHooked.exchange(true)) std::atexit(AtExit);
}

// Async-signal-safe: the handlers, sigaction, sigprocmask and raise only.
void OnSignal(int sig) {
    inSignal.store(true);
    RunHandlers();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, nullptr);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, sig);
    sigprocmask(SIG_UNBLOCK, &self, nullptr);
    raise(sig);
}

} // namespace

void AddExitHandler(ExitHandler handler) {
    HookAtExit();
    int slot = handlerCount.load();
    if (handler == nullptr || slot >= MaxHandlers) return;
    handlers[slot] = handler;
    handlerCount.store(slot + 1);
}

void InstallExitChain() {
    HookAtExit();
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_mask = ChainSignalSet();
    action.sa_flags = SA_RESTART;
    for (int sig : ChainSignals) {
        struct sigaction previous {};
        sigaction(sig, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue; // nohup and background jobs keep theirs
        sigaction(sig, &action, nullptr);
    }
    // A reader that went away (a spooler, "| head") is a write error, not the end of the program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool ExitChainRunsForSignal() {
    return inSignal.load();
}

bool ExitChainRunning() {
    return chainRan.load();
}

bool ExitSignalPending() {
    sigset_t pending;
    if (sigpending(&pending) != 0) return false;
    for (int sig : ChainSignals)
        if (sigismember(&pending, sig) == 1) return true;
    return false;
}

void ExitProgram(int code) {
    RunChainBlocked();
    std::exit(code);
}

} // namespace platform
