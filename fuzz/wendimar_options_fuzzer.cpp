// Wendimar's parameter parser over arbitrary text: each line is one parameter or typed line,
// as many as the input holds, so more than 25 specs are given too.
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
        from = end + 1;
    }
    if (specs.size() > wendimar::MaxFileSpecs) std::abort();
    for (const std::string& spec : specs)
        if (spec.empty() || spec.size() > wendimar::MaxSpecLength) std::abort();
    if (run.LinesPerPage == 0 || run.TabWidth == 0) std::abort();
    if (run.LinesPerPage > wendimar::MaxOptionNumber || run.TabWidth > wendimar::MaxOptionNumber) std::abort();
    if (run.ReportFileName.size() > wendimar::MaxReportNameLength) std::abort();
    if (run.Compact && !run.Verbose) std::abort();
    return 0;
}
