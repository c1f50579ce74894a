/*
 * Holds the run's settings and turns the left margin, text width and paper width into the blanks
 * put before odd and even lines.
 */
#include "tarnwick/split_settings.h"

namespace tarnwick {

SplitSettings settings;

namespace {
constexpr int ByteMax = 255;
}

// With m = 10, w = 60 and p = 80 the even margin is 10; with w = 75 it would be -5, so the answer
// is false.
bool MarginsPossible(int m, int w, int p) {
    const int even = p - w - m;
    return m >= 0 && m <= ByteMax && even >= 0 && even <= ByteMax;
}

void ApplyMargins(SplitSettings& s) {
    s.EvenMargin = s.PaperWidth - s.TextWidth - s.LeftMargin;
    s.MarginsActive = false;
    const int widths[2] = {s.LeftMargin, s.EvenMargin};
    for (int i = 0; i < 2; ++i) {
        s.MarginText[i].clear();
        if (widths[i] > 0) {
            s.MarginsActive = true;
            s.MarginText[i].assign(static_cast<std::size_t>(widths[i]), ' ');
        }
    }
}

} // namespace tarnwick
