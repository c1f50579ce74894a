// The DOS command processor on POSIX: which program a COMSPEC name stands for, the process
// environment in and a DOS environment block out as a child's environment, and running the
// child with the terminal handed over to it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform {

// The strings of the process environment ("NAME=value"), in the order the process got them.
std::vector<std::string> ProcessEnvironment();

// The strings of a DOS environment block: each ended by a byte 0, the list ended by an empty
// string. A string that is not followed by that final 0 inside the block is not part of it.
std::vector<std::string> EnvironmentStrings(std::span<const std::uint8_t> block);

// A program to start: its host path (execve does not search PATH, as DOS did not) and argv[1..].
struct ProgramLaunch {
    std::string path;
    std::vector<std::string> args;
};

// What the command processor name comspec means here. A name whose last component is
// COMMAND.COM (in any case, with or without drive and directories: "\COMMAND.COM" is what an
// unset COMSPEC gives) stands for the user's shell, shellVariable ($SHELL), or /bin/sh when that
// is empty. Any other name is a DOS or host path of the program. parameters is the DOS parameter
// text; its words go to the program as arguments, except the /e: switch (environment size),
// which belongs to the DOS command processor and means nothing to a POSIX shell.
ProgramLaunch ResolveCommandProcessor(std::string_view comspec, std::string_view parameters,
                                      std::string_view shellVariable);

// Runs the command processor comspec with parameters (resolved as above, $SHELL read from the
// block) and the strings of environment as its whole environment, and waits until it ends.
// Meanwhile the terminal is the child's: what the screen shows is put out first, the terminal
// goes back to the modes found at start (cooked, cursor visible), and SIGINT and SIGQUIT are
// ignored by this process, as system() does. Afterwards, whatever the child left, this process
// is the terminal's foreground again (when it was before), the terminal is raw again, and the
// next screen flush redraws everything. The result is the child's exit code (128 + the signal
// that ended it); a Failure when it could not be started: fork failed, or exec failed (its errno,
// reported back by the child before it ends).
Result<int> RunCommandProcessor(std::string_view comspec, std::string_view parameters,
                                std::span<const std::uint8_t> environment);

} // namespace platform
