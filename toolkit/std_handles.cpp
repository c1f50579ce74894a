/*
 * Passes console input and output through to the platform layer, turning a zero byte and its
 * successor into one extended key.
 */
#include "toolkit/std_handles.h"

#include <string>

#include "platform/console.h"

namespace toolkit {

bool StdinReady() {
    return platform::StdinReady();
}

std::optional<KeyRead> ReadStdinChar() {
    const std::optional<unsigned char> first = platform::ReadStdinChar();
    if (!first) return std::nullopt;
    if (*first != 0) return KeyRead{*first, false};
    const std::optional<unsigned char> scan = platform::ReadStdinChar();
    // Bytes 0 then 59 give KeyRead{59, true}.
    return KeyRead{scan.value_or(0), true};
}

void WriteStdOut(std::string_view s) {
    (void)platform::WriteStdOut(s);
}

void WriteStdErr(std::string_view s) {
    (void)platform::WriteStdErr(s);
}

int ExitCodeAfterStdOut(std::string_view programName, int code) {
    (void)platform::FlushStdOut();
    // Asked only after the flush, so that a failure the flush itself meets counts too; it replaces
    // even a nonzero code, 3 becoming 1.
    const std::optional<platform::Failure> failed = platform::StdOutWriteFailure();
    if (!failed) return code;
    (void)platform::WriteStdErr(std::string(programName) + ": standard output: " +
                                platform::FailureText(*failed) + "\n");
    return 1;
}

} // namespace toolkit
