#include "wendimar/progress.h"

#include "platform/console.h"
#include "toolkit/strings.h"
#include "wendimar/report_output.h"

namespace wendimar {
namespace {

// A screen update per line would cost more than the counting; twenty a second look live.
constexpr std::chrono::milliseconds UpdateEvery{50};

} // namespace

Progress::Progress() : enabled_(platform::StdoutIsTerminal()) {}

void Progress::Begin(std::string_view name) {
    if (!enabled_) return;
    std::string text(name);
    text += ":";
    ScreenText(text);
    last_ = std::chrono::steady_clock::now();
}

void Progress::Show(const ScanState& scan, bool final) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!final && now - last_ < UpdateEvery) return;
    last_ = now;
    if (scan.FFCount > 0 && scan.FFCount != shownFormFeeds_) {
        shownFormFeeds_ = scan.FFCount;
        ScreenToColumn(48);
        ScreenText(toolkit::NumText(static_cast<std::int64_t>(scan.FFCount), 5) + " Form-feeds");
    }
    if (scan.LineCount > 0 && scan.LineCount != shownLines_) {
        shownLines_ = scan.LineCount;
        ScreenToColumn(65);
        ScreenText(toolkit::NumText(static_cast<std::int64_t>(scan.LineCount), 5) + " Lines");
    }
    (void)platform::FlushStdOut();
}

} // namespace wendimar
