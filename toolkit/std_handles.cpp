#include "toolkit/std_handles.h"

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
    return KeyRead{scan.value_or(0), true};
}

void WriteStdOut(std::string_view s) {
    (void)platform::WriteStdOut(s);
}

void WriteStdErr(std::string_view s) {
    (void)platform::WriteStdErr(s);
}

} // namespace toolkit
