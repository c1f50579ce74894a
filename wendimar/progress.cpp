#include "wendimar/progress.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "toolkit/strings.h"
#include "wendimar/report_output.h"

namespace wendimar {
namespace {

// A screen update per line would cost more than the counting; twenty a second look live.
constexpr std::chrono::milliseconds UpdateEvery{50};
constexpr std::size_t FormFeedColumn = 48, LineColumn = 65;
// Blanking stops short of the last column, where a terminal may wrap to the next row.
constexpr std::size_t WidestErase = 79;

// Asked once a run rather than once a file: over many small files the question would cost as
// much as the counting.
bool StdoutIsTerminalOnce() {
    static const bool terminal = platform::StdoutIsTerminal();
    return terminal;
}

} // namespace

Progress::Progress() : enabled_(StdoutIsTerminalOnce()) {}

void Progress::Begin(std::string_view name) {
    if (!enabled_) return;
    std::string text(name);
    text += ":";
    ScreenText(text);
    extent_ = text.size();
    last_ = std::chrono::steady_clock::now();
}

void Progress::Show(const ScanState& scan, bool final) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!final && now - last_ < UpdateEvery) return;
    last_ = now;
    if (scan.FFCount > 0 && scan.FFCount != shownFormFeeds_) {
        shownFormFeeds_ = scan.FFCount;
        const std::string text =
            toolkit::NumText(static_cast<std::int64_t>(scan.FFCount), 5) + " Form-feeds";
        ScreenToColumn(static_cast<int>(FormFeedColumn));
        ScreenText(text);
        extent_ = std::max(extent_, FormFeedColumn - 1 + text.size());
    }
    if (scan.LineCount > 0 && scan.LineCount != shownLines_) {
        shownLines_ = scan.LineCount;
        const std::string text =
            toolkit::NumText(static_cast<std::int64_t>(scan.LineCount), 5) + " Lines";
        ScreenToColumn(static_cast<int>(LineColumn));
        ScreenText(text);
        extent_ = std::max(extent_, LineColumn - 1 + text.size());
    }
    (void)platform::FlushStdOut();
}

void Progress::Erase() {
    if (!enabled_) return;
    ScreenToColumn(1);
    if (extent_ > 0) {
        ScreenText(std::string(std::min(extent_, WidestErase), ' '));
        ScreenToColumn(1);
    }
    extent_ = 0;
}

} // namespace wendimar
