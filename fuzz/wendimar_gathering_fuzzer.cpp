// Wendimar's gathering over arbitrary input: the typed lines after the help frame (the input
// given as standard input, through a pipe, as when it is redirected), and command-line words
// (the same bytes split at NUL bytes). Each spec as long as a spec may be (a line may give more
// than 25: the report ignores the rest), the options in range; the report's screen lines go to
// /dev/null.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/console.h"
#include "wendimar/gathering.h"
#include "wendimar/options.h"
#include "wendimar/run_state.h"

namespace {

void CheckRun(const std::vector<std::string>& specs, const wendimar::RunState& run) {
    const auto hostPath = [](const std::string& s) { return s.find('/', 1) != std::string::npos; };
    for (const std::string& spec : specs)
        if (spec.empty() || (!hostPath(spec) && spec.size() > wendimar::MaxSpecLength))
            std::abort();
    if (run.LinesPerPage == 0 || run.TabWidth == 0) std::abort();
}

// The input as standard input: a pipe holding it, its writing end closed.
bool InputAsStdin(std::string_view input) {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    const bool written =
        ::write(ends[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
    ::close(ends[1]);
    ::dup2(ends[0], 0);
    ::close(ends[0]);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0) std::abort();
    ::dup2(null, 1);
    ::close(null);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes),
                                std::min<std::size_t>(size, 32768));
    if (InputAsStdin(text)) {
        wendimar::RunState run;
        const std::vector<std::string> specs = wendimar::GatherEntries({}, run);
        CheckRun(specs, run);
        while (platform::ReadStdinChar()) {
        } // what the gathering left unread, so the next input starts afresh
    }

    std::vector<std::string> words;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\0', from);
        if (end == std::string_view::npos) end = text.size();
        words.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
    // A lone word starting with "-" or "/" shows the syntax hint and ends the program.
    if (words.size() == 1 && !words[0].empty() && (words[0][0] == '-' || words[0][0] == '/'))
        return 0;
    wendimar::RunState run;
    CheckRun(wendimar::GatherEntries(words, run), run);
    (void)platform::FlushStdOut();
    return 0;
}
