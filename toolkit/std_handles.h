// The standard handles as the programs use them: unechoed input and plain writes to 1 and 2.
#pragma once

#include <optional>
#include <string_view>

#include "toolkit/keys.h"

namespace toolkit {

// True when a character waits on standard input (never blocks).
bool StdinReady();
// One character of standard input, unechoed; a 0 byte is an extended key whose scan code is the
// next byte (a 0 as the very last byte gives an extended key with scan code 0). nullopt at end
// of input.
std::optional<KeyRead> ReadStdinChar();

// The characters of s, without a line end, to handle 1 or 2. A failed write is not reported,
// as on DOS: console messages must never stop a program.
void WriteStdOut(std::string_view s);
void WriteStdErr(std::string_view s);

// The exit code once handle 1 is flushed: code, or 1 when any write to handle 1 failed, which
// is then told on handle 2 ("korvan: standard output: No space left on device"). Output that
// was lost is never a success.
int ExitCodeAfterStdOut(std::string_view programName, int code);

} // namespace toolkit
