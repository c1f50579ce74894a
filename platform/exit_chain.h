// One chain of exit handlers per program, run on every way out, signals included.
#pragma once

namespace platform {

using ExitHandler = void (*)();

// Handlers run once, newest first, at exit(), at ExitProgram, and on SIGINT, SIGTERM, SIGHUP and
// SIGQUIT (after which the signal is raised again with its default action). A handler must be
// short and must not exit.
void AddExitHandler(ExitHandler handler);
// Installs the signal handlers and the atexit hook; called once at program start.
void InstallExitChain();
[[noreturn]] void ExitProgram(int code);

// True while the chain runs from a signal handler: a handler must then neither wait for a
// child nor block on a write, so that the signal ends the program at once.
bool ExitChainRunsForSignal();
// True once the chain has started on any way out: a handler must not read keys then (the
// terminal may be restored already).
bool ExitChainRunning();
// True when one of the chain's signals waits to be delivered (the chain holds them while it
// runs on a normal way out): a handler that waits for something gives up then.
bool ExitSignalPending();

} // namespace platform
