// Wendimar's parameter parser over arbitrary text: each line is a typed line and then a
// command-line word, as many as the input holds, so more than 25 specs are given too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "wendimar/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    wendimar::RunState run;
    std::vector<std::string> specs;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        wendimar::ParseEntry(text.substr(from, end - from), run, specs);
        wendimar::ParseWord(text.substr(from, end - from), run, specs);
        from = end + 1;
    }
    // A host path ("/tmp/x", "notes/a") is never cut; every other spec is.
    const auto hostPath = [](const std::string& s) { return s.find('/', 1) != std::string::npos; };
    for (const std::string& spec : specs)
        if (spec.empty() || (!hostPath(spec) && spec.size() > wendimar::MaxSpecLength)) std::abort();
    if (run.LinesPerPage == 0 || run.TabWidth == 0) std::abort();
    if (run.LinesPerPage > wendimar::MaxOptionNumber || run.TabWidth > wendimar::MaxOptionNumber) std::abort();
    if (!hostPath(run.ReportFileName) && run.ReportFileName.size() > wendimar::MaxReportNameLength)
        std::abort();
    if (run.Compact && !run.Verbose) std::abort();
    return 0;
}
