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

} // namespace platform
