// Korvan's DOS shell (F2 in the menu): a second command processor with its own copy of the
// environment, in which the prompt starts with "*" so the user sees Korvan is still loaded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvan {

// The starred form of a prompt: "*" + old, or def when old is empty.
inline constexpr std::string_view DefaultStarredPrompt = "*$n$g"; // PROMPT
inline constexpr std::string_view DefaultStarredPs1 = "*$ ";      // PS1 of a POSIX shell
std::string StarredPrompt(std::string_view old, std::string_view def);

// Starts the command processor with a copy of the program's environment of the bytes in use
// plus the prompts' growth plus extra bytes, in which PROMPT (and PS1, for a POSIX shell) start
// with "*"; the copy is released after the child ends and the environment pointer is put back.
// A prompt whose starred form would pass 255 characters is left as it was, not cut. False when
// there is no heap block for the copy or the command processor could not be started.
bool ShellOut(std::string_view programName, std::size_t extra);

// Runs the command processor named by COMSPEC in the current environment ("\COMMAND.COM"
// when it is empty) with the parameter text "/e:" + envSize, after the line "To return to " +
// programName + ", type EXIT and press <Enter>" centred on the console. True when it started.
bool RunShell(std::string_view programName, std::size_t envSize);

// F2 in the menu: the menu is saved, the output file (of a device or file channel) is closed
// for the child, the screen cleared in the DOS attribute, and Korvan's shell run. Then the
// menu comes back as it was; when the shell could not be had, "No room for new layer of DOS"
// shows (with the alarm unless Quiet) and the menu is drawn afresh. Last, the output file is
// opened again at its end, so later output follows what the child added; when that fails,
// "Can't open " + its name is shown on row 2 until a key is pressed.
void DosShellCommand();

} // namespace korvan
