#include "wendimar/count_engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace wendimar {
namespace {

constexpr unsigned char LF = 0x0A, FF = 0x0C, CR = 0x0D, TAB = 0x09, BS = 0x08, CtrlZ = 0x1A;

enum ByteClass : std::uint8_t { Other, Space, Tab, LineFeed, FormFeed, Return, Backspace, EndMark };

constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> classes{};
    classes[' '] = Space;
    classes[TAB] = Tab;
    classes[LF] = LineFeed;
    classes[FF] = FormFeed;
    classes[CR] = Return;
    classes[BS] = Backspace;
    classes[CtrlZ] = EndMark;
    return classes;
}
constexpr std::array<std::uint8_t, 256> Classes = MakeClasses();

// Every byte with a rule of its own lies below this, so the run scan can test a whole word.
constexpr unsigned char PlainFloor = 0x1B;
static_assert(LF < PlainFloor && FF < PlainFloor && CR < PlainFloor && TAB < PlainFloor &&
              BS < PlainFloor && CtrlZ < PlainFloor);

// The first byte below PlainFloor in [p, end), or end; the bytes passed are OR-ed into seen.
// Eight bytes at a time: (w - 0x1B..) & ~w & 0x80.. flags the bytes below 0x1B, and its lowest
// flag is exact because no borrow comes up from the bytes under it.
inline const unsigned char* SkipPlain(const unsigned char* p, const unsigned char* end,
                                      std::uint64_t& seen) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        seen |= w; // bytes past the stop are seen again later; OR-ing them twice is harmless
        const std::uint64_t flags = (w - ones * PlainFloor) & ~w & highs;
        if (flags != 0) return p + (std::countr_zero(flags) >> 3);
        p += 8;
    }
    while (p < end && *p >= PlainFloor) seen |= *p++;
    return p;
}

// One tab stop further: with r = x mod width, r = 1 jumps width + 1, else to the next stop.
inline std::uint64_t TabStep(std::uint64_t x, std::uint64_t width) {
    const std::uint64_t r = x % width;
    return r == 1 ? x + width + 1 : x + width - r;
}

inline std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0); }

} // namespace

FileCount RangeOfEstimates(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    const std::uint64_t low = std::min({a, b, c});
    const std::uint64_t high = std::max({a, b, c});
    FileCount count;
    count.PageCount = high;
    count.PageText = low == high ? std::to_string(low)
                                 : std::to_string(low) + "? " + std::to_string(high) + "?";
    return count;
}

CountEngine::CountEngine(const RunState& options, PageRecords& records, StopPoll* poll)
    : linesPerPage_(std::max<std::uint64_t>(options.LinesPerPage, 1)),
      tabWidth_(std::max<std::uint64_t>(options.TabWidth, 1)), verbose_(options.Verbose),
      records_(records), poll_(poll) {}

void CountEngine::RecordPage(std::uint64_t pageNumber, std::uint64_t lines, std::uint64_t width,
                             std::uint64_t margin) {
    // A full heap leaves the list short (records_.Shortened() tells); the counts stay right.
    (void)records_.Append(PageRecord{pageNumber, lines, width, margin});
}

bool CountEngine::Feed(const unsigned char* data, std::size_t size) {
    if (size == 0) return true;
    // The state lives in a local copy while the bytes run, so that it stays in registers
    // (stores through it cannot alias the byte pointer).
    ScanState s = state_;
    std::uint64_t seen = 0;
    const std::uint64_t base = position_;
    const unsigned char* p = data;
    const unsigned char* const end = data + size;
    bool stopped = false;

    while (p < end) {
        if (!s.AtLineStart) {
            // Inside a line's text every byte at or above PlainFloor just widens the line.
            const unsigned char* q = SkipPlain(p, end, seen);
            if (q != p) {
                s.Col += static_cast<std::uint64_t>(q - p);
                s.LineUnfinished = true;
                p = q;
                if (p == end) break;
            }
        }
        const unsigned char byte = *p;
        const std::uint64_t here = base + static_cast<std::uint64_t>(p - data);
        switch (Classes[byte]) {
        case LineFeed:
            if (poll_ != nullptr && poll_->StopRequested()) {
                stopped = true;
                goto done;
            }
            ++s.LineCount;
            ++s.LinesOnPage;
            s.PageWidth = std::max(s.PageWidth, s.Col);
            s.Col = 0;
            s.Margin = 0;
            s.AtLineStart = true;
            s.LineUnfinished = false;
            s.TextSinceLineEnd = false;
            if (s.CRPending) {
                if (here != s.PendingCR + 1) s.LoneCR = true;
                s.CRPending = false;
            }
            break;
        case Return:
            if (s.Col > 0) {
                s.PageWidth = std::max(s.PageWidth, s.Col);
                s.Col = 0;
                s.Margin = 0;
                s.AtLineStart = true;
                if (!s.LoneCR && !s.CRPending) {
                    s.CRPending = true;
                    s.PendingCR = here;
                }
            }
            break;
        case FormFeed: {
            ++s.FFCount;
            ++s.Pages;
            s.LineUnfinished = false;
            // With no line counted yet, no line end came before this form feed: the span
            // since the last line end is the span since the file start.
            if (s.LineCount == 0 && !s.StartsWithFF) s.StartsWithFF = !s.TextSinceLineEnd;
            if (s.TextSinceLineEnd) { // unfinished text before a form feed is a line
                ++s.LinesOnPage;
                ++s.LineCount;
            }
            s.TextSinceLineEnd = false;
            if (s.CRPending) {
                if (here != s.PendingCR + 1) s.LoneCR = true;
                s.CRPending = false;
            }
            s.PageWidth = std::max(s.PageWidth, s.Col);
            if (s.Margin > 0 && s.Margin < s.PageMargin) s.PageMargin = s.Margin;
            s.OverallMargin = std::min(s.OverallMargin, s.PageMargin);
            if (verbose_) RecordPage(s.FFCount, s.LinesOnPage, s.PageWidth, s.PageMargin);
            s.LongestPageInFile = std::max(s.LongestPageInFile, s.LinesOnPage);
            if (s.LinesOnPage > linesPerPage_) {
                if (!verbose_) RecordPage(s.FFCount, s.LinesOnPage, s.PageWidth, s.PageMargin);
                s.OverSize = true;
                s.Pages += (s.LinesOnPage - 1) / linesPerPage_; // n lines take ceil(n / len)
            }
            s.LinesOnPage = 0;
            s.OverallWidth = std::max(s.OverallWidth, s.PageWidth);
            s.Col = 0;
            s.PageWidth = 0;
            s.Margin = 0;
            s.PageMargin = NoMargin;
            s.AtLineStart = true;
            break;
        }
        case Backspace:
            if (s.Col > 0) --s.Col;
            if (s.AtLineStart && s.Margin > 0) --s.Margin;
            break;
        case Tab:
            s.HasTabs = true;
            s.LineUnfinished = true;
            s.Col = TabStep(s.Col, tabWidth_);
            if (s.AtLineStart) s.Margin = TabStep(s.Margin, tabWidth_);
            break;
        case EndMark:
            ++s.Col;
            ++s.CtrlZCount;
            s.TextSinceLineEnd = true;
            break;
        case Space:
            ++s.Col;
            s.LineUnfinished = true;
            if (s.AtLineStart) ++s.Margin;
            break;
        default: // Other
            ++s.Col;
            s.LineUnfinished = true;
            s.TextSinceLineEnd = true;
            seen |= byte;
            if (s.AtLineStart) {
                s.AtLineStart = false;
                s.PageMargin = std::min(s.PageMargin, s.Margin);
            }
            break;
        }
        ++p;
    }
done:
    if (p > data) lastByte_ = p[-1];
    position_ = base + static_cast<std::uint64_t>(p - data);
    if ((seen & 0x8080808080808080ULL) != 0) s.HasHiBits = true;
    state_ = s;
    return !stopped;
}

FileCount CountEngine::Finish() {
    ScanState& s = state_;
    s.NonEmpty = position_ > 0;
    if (s.NonEmpty && lastByte_ == CtrlZ && s.CtrlZCount > 0) --s.CtrlZCount; // the closing ^Z
    if (s.CRPending) {
        s.LoneCR = true;
        s.CRPending = false;
    }
    s.PageWidth = std::max(s.PageWidth, s.Col);
    s.OverallWidth = std::max(s.OverallWidth, s.PageWidth);
    s.OverallMargin = std::min(s.OverallMargin, s.PageMargin);
    if (s.LineCount == 0 && s.NonEmpty) s.LineCount = 1;

    if (s.FFCount == 0) {
        s.Pages = CeilDiv(s.LineCount, linesPerPage_);
    } else if (s.LinesOnPage > 0) {
        // Text after the last form feed is one more page; it takes no part in the longest page.
        ++s.Pages;
        const std::uint64_t pageNumber = s.FFCount + 1;
        if (verbose_) RecordPage(pageNumber, s.LinesOnPage, s.PageWidth, s.PageMargin);
        if (s.LinesOnPage > linesPerPage_) {
            if (!verbose_) RecordPage(pageNumber, s.LinesOnPage, s.PageWidth, s.PageMargin);
            s.OverSize = true;
            s.Pages += (s.LinesOnPage - 1) / linesPerPage_;
        }
    }

    FileCount count;
    if (s.OverSize) {
        count = RangeOfEstimates(s.FFCount, s.Pages, s.LineCount / linesPerPage_ + 1);
    } else {
        count.PageCount = s.Pages;
        count.PageText = std::to_string(s.Pages);
    }
    count.Ragged = s.FFCount > 0 ? s.LinesOnPage > 0
                                 : s.LineCount > 0 && s.LineCount % linesPerPage_ != 0;
    return count;
}

} // namespace wendimar
