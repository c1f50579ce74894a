// Every way Vedrel ends: a closing message at the right end of the status box and an exit code.
#pragma once

#include <string_view>

namespace vedrel {

inline constexpr std::string_view DoneMessage = "Done.";
inline constexpr std::string_view DeclineMessage = "Nothing venture, nothing win.";
inline constexpr std::string_view StopMessage = "You said stop.";
inline constexpr std::string_view QuitListMessage = "OK, quitting here.";

// Closes the output (a success whose output could not be written becomes a failure), releases
// the "{.U" answers, shows m so that it ends at column 77 of box row 5, puts the cursor at
// column 1 of row 6 and ends the program with exitCode. Without a terminal a failure's message
// goes to standard error as well, so a batch job says why it failed.
[[noreturn]] void FinalMessage(std::string_view m, int exitCode);
// A failure: the alarm around the message, exit code 1.
[[noreturn]] void FatalError(std::string_view m);
// The user declined: "Nothing venture, nothing win.", exit code 1.
[[noreturn]] void Decline();

// The message as shown: cut to 80, and at least 23 characters with spaces in front.
std::string ClosingText(std::string_view m);

} // namespace vedrel
