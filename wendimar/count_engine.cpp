#include "wendimar/count_engine.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "wendimar/chunk_mask.h"
#include "wendimar/control_list.h"

namespace wendimar {
namespace {

constexpr unsigned char LF = 0x0A, FF = 0x0C, CR = 0x0D, TAB = 0x09, BS = 0x08, CtrlZ = 0x1A;
static_assert(LF < PlainFloor && FF < PlainFloor && CR < PlainFloor && TAB < PlainFloor &&
              BS < PlainFloor && CtrlZ < PlainFloor);

// One tab stop further: with r = x mod width, r = 1 jumps width + 1, else to the next stop.
// The usual width of 8 looks its step up by r. Another width that is a power of two takes its
// remainder with a mask instead of a division, and the r = 1 case is arithmetic, not a branch
// that tabs at random places would mispredict.
inline std::uint64_t TabStep(std::uint64_t x, std::uint64_t width, std::uint64_t powerMask) {
    if (width == 8) {
        static constexpr unsigned char Advance[8] = {8, 9, 6, 5, 4, 3, 2, 1};
        return x + Advance[x & 7];
    }
    const std::uint64_t r = powerMask != 0 || width == 1 ? x & powerMask : x % width;
    return x + width - r + 2 * static_cast<std::uint64_t>(r == 1);
}

inline std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) {
    return a / b + (a % b != 0);
}

} // namespace

FileCount RangeOfEstimates(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    const std::uint64_t low = std::min({a, b, c});
    const std::uint64_t high = std::max({a, b, c});
    FileCount count;
    count.PageCount = high;
    count.PageText =
        low == high ? std::to_string(low) : std::to_string(low) + "? " + std::to_string(high) + "?";
    return count;
}

CountEngine::CountEngine(const RunState& options, PageSink& records, StopPoll* poll)
    : linesPerPage_(std::max<std::uint64_t>(options.LinesPerPage, 1)),
      tabWidth_(std::max<std::uint64_t>(options.TabWidth, 1)),
      tabMask_(std::has_single_bit(tabWidth_) ? tabWidth_ - 1 : 0), verbose_(options.Verbose),
      records_(records), poll_(poll) {}

CountEngine::CountEngine(const RunState& options, PageSink& records, PartStart start)
    : CountEngine(options, records) {
    position_ = partStart_ = start.Position;
    frontOpen_ = true;
}

void CountEngine::RecordPage(std::uint64_t pageNumber, std::uint64_t lines, std::uint64_t width,
                             std::uint64_t margin) {
    // A full heap leaves the list short (records_.Shortened() tells); the counts stay right.
    (void)records_.Append(PageRecord{pageNumber, lines, width, margin});
}

// The control bytes that are neither line ends nor tabs: rare, so they work on the whole state.
void CountEngine::RareControl(ScanState& s, unsigned char byte, std::uint64_t here) {
    if (byte == FF) {
        FormFeed(s, here);
    } else if (byte == BS) {
        if (s.Col > 0) --s.Col;
        if (s.AtLineStart && s.Margin > 0) --s.Margin;
    } else if (byte == CtrlZ) {
        ++s.Col;
        ++s.CtrlZCount;
        s.TextSinceLineEnd = true;
    } else { // any other control byte is text
        ++s.Col;
        s.LineUnfinished = true;
        s.TextSinceLineEnd = true;
        if (s.AtLineStart) {
            s.AtLineStart = false;
            s.PageMargin = std::min(s.PageMargin, s.Margin);
        }
    }
}

void CountEngine::FormFeed(ScanState& s, std::uint64_t here) {
    ++s.FFCount;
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
    if (frontOpen_) { // the page began before the part: Absorb closes it
        front_ = PageFront{s.LinesOnPage, s.PageWidth, s.PageMargin};
        frontOpen_ = false;
    } else {
        ClosePage(s, s.FFCount);
    }
    s.LinesOnPage = 0;
    s.Col = 0;
    s.PageWidth = 0;
    s.Margin = 0;
    s.PageMargin = NoMargin;
    s.AtLineStart = true;
}

// The page-wide rules at a form feed, for the page of lines, width and margin in s.
void CountEngine::ClosePage(ScanState& s, std::uint64_t pageNumber) {
    ++s.Pages;
    s.OverallMargin = std::min(s.OverallMargin, s.PageMargin);
    if (verbose_) RecordPage(pageNumber, s.LinesOnPage, s.PageWidth, s.PageMargin);
    s.LongestPageInFile = std::max(s.LongestPageInFile, s.LinesOnPage);
    if (s.LinesOnPage > linesPerPage_) {
        if (!verbose_) RecordPage(pageNumber, s.LinesOnPage, s.PageWidth, s.PageMargin);
        s.OverSize = true;
        s.Pages += (s.LinesOnPage - 1) / linesPerPage_; // n lines take ceil(n / len)
    }
    s.OverallWidth = std::max(s.OverallWidth, s.PageWidth);
}

void CountEngine::Absorb(const CountEngine& part, const std::vector<PageRecord>& partRecords) {
    ScanState& s = state_;
    const ScanState& p = part.state_;
    // The part's lines up to its first form feed (all its lines without one) belong to the page
    // open here.
    const PageFront front =
        p.FFCount > 0 ? part.front_ : PageFront{p.LinesOnPage, p.PageWidth, p.PageMargin};
    s.LinesOnPage += front.Lines;
    s.PageWidth = std::max(s.PageWidth, front.Width);
    s.PageMargin = std::min(s.PageMargin, front.Margin);
    s.LineCount += p.LineCount;
    if (p.FFCount > 0) {
        ClosePage(s, s.FFCount + 1);
        for (const PageRecord& record : partRecords)
            RecordPage(s.FFCount + record.PageNumber, record.Lines, record.Width, record.Margin);
        s.FFCount += p.FFCount;
        s.Pages += p.Pages;
        s.LongestPageInFile = std::max(s.LongestPageInFile, p.LongestPageInFile);
        s.OverallWidth = std::max(s.OverallWidth, p.OverallWidth);
        s.OverallMargin = std::min(s.OverallMargin, p.OverallMargin);
        s.OverSize = s.OverSize || p.OverSize;
        s.LinesOnPage = p.LinesOnPage;
        s.PageWidth = p.PageWidth;
        s.PageMargin = p.PageMargin;
    }
    // The line open at the part's end is all the part's own.
    s.Col = p.Col;
    s.Margin = p.Margin;
    s.AtLineStart = p.AtLineStart;
    s.LineUnfinished = p.LineUnfinished;
    s.TextSinceLineEnd = p.TextSinceLineEnd;
    // A CR waits for its line end only while no lone CR has been seen in the file. (A part
    // starts after a line feed, so a CR the part kept is never at position 0.)
    if (!s.LoneCR && p.PendingCR != 0) s.PendingCR = p.PendingCR;
    s.CRPending = p.CRPending && !s.LoneCR;
    s.LoneCR = s.LoneCR || p.LoneCR;
    s.CtrlZCount += p.CtrlZCount;
    s.HasTabs = s.HasTabs || p.HasTabs;
    s.HasHiBits = s.HasHiBits || p.HasHiBits;
    if (part.position_ > part.partStart_) lastByte_ = part.lastByte_;
    position_ = part.position_;
}

bool CountEngine::Feed(const unsigned char* data, std::size_t size) {
    if (size == 0) return true;
    // Without a poll the scan makes no call at a line feed, and the compiler need not keep
    // the counts out of registers around one.
    // The usual tab width has a scan of its own, whose tab steps are a few fixed instructions.
    if (tabWidth_ == 8)
        return poll_ != nullptr ? Scan<true, 8>(data, size) : Scan<false, 8>(data, size);
    return poll_ != nullptr ? Scan<true, 0>(data, size) : Scan<false, 0>(data, size);
}

template <bool Polled, std::uint64_t FixedTabWidth>
bool CountEngine::Scan(const unsigned char* data, std::size_t size) {
    ScanState s = state_;
    // The fields that every line touches live in plain locals, so that they stay in registers;
    // the rare bytes take the whole state, written back before and read again after.
    std::uint64_t col = s.Col, margin = s.Margin, pageWidth = s.PageWidth;
    std::uint64_t lineCount = s.LineCount, linesOnPage = s.LinesOnPage;
    std::uint64_t pageMargin = s.PageMargin, pendingCR = s.PendingCR;
    bool atLineStart = s.AtLineStart, crPending = s.CRPending, loneCR = s.LoneCR;
    bool lineUnfinished = s.LineUnfinished, textSinceLineEnd = s.TextSinceLineEnd;
    bool hasTabs = s.HasTabs, highBits = false;
    const auto writeBack = [&] {
        s.Col = col;
        s.Margin = margin;
        s.PageWidth = pageWidth;
        s.LineCount = lineCount;
        s.LinesOnPage = linesOnPage;
        s.PageMargin = pageMargin;
        s.PendingCR = pendingCR;
        s.AtLineStart = atLineStart;
        s.CRPending = crPending;
        s.LoneCR = loneCR;
        s.LineUnfinished = lineUnfinished;
        s.TextSinceLineEnd = textSinceLineEnd;
        s.HasTabs = hasTabs;
    };
    const auto readBack = [&] {
        col = s.Col;
        margin = s.Margin;
        pageWidth = s.PageWidth;
        lineCount = s.LineCount;
        linesOnPage = s.LinesOnPage;
        pageMargin = s.PageMargin;
        pendingCR = s.PendingCR;
        atLineStart = s.AtLineStart;
        crPending = s.CRPending;
        loneCR = s.LoneCR;
        lineUnfinished = s.LineUnfinished;
        textSinceLineEnd = s.TextSinceLineEnd;
    };
    // Text bits of the chunks of the current piece: bit i of texts[c] is set when byte 64c + i
    // is neither below PlainFloor nor a space.
    std::uint64_t texts[PieceChunks];
    // The places of the piece's control bytes, where the processor lists them.
    std::uint16_t places[ControlListRoom];
    const bool listed = ControlListsOn();
    // The blanks at the front of [from, to), also across chunks.
    const auto leadingBlanks = [&](std::size_t from, std::size_t to) {
        std::size_t at = from;
        while (at < to) {
            const std::uint64_t word = texts[at / ChunkBytes] >> (at % ChunkBytes);
            if (word != 0)
                return std::min(at + static_cast<std::size_t>(std::countr_zero(word)), to) - from;
            at = (at / ChunkBytes + 1) * ChunkBytes;
        }
        return to - from;
    };
    // The plain bytes [from, to) of the piece: spaces and other text.
    const auto plainRun = [&](std::size_t from, std::size_t to) {
        lineUnfinished = true;
        if (!atLineStart) { // inside a line's text every plain byte just widens the line
            col += to - from;
            return;
        }
        // Blanks at the line start are its margin; the first other byte ends the line start.
        const std::size_t blanks = leadingBlanks(from, to);
        col += to - from;
        margin += blanks;
        if (from + blanks == to) return;
        atLineStart = false;
        pageMargin = std::min(pageMargin, margin);
        textSinceLineEnd = true;
    };

    const std::uint64_t tabWidth = FixedTabWidth != 0 ? FixedTabWidth : tabWidth_;
    const std::uint64_t tabMask = FixedTabWidth != 0 ? FixedTabWidth - 1 : tabMask_;
    const unsigned char* stop = nullptr; // the line feed at which the poll asked to stop
    std::size_t done = 0;                // bytes of data counted
    // A piece of the data at a time: its control bytes from its list, or chunk by chunk. A
    // plain run is counted once, from one special byte to the next, even where it crosses chunk
    // borders, which the text masks of the whole piece let the line-start blanks do.
    while (done < size && stop == nullptr) {
        const unsigned char* const piece = data + done;
        const std::size_t pieceLength = std::min(size - done, PieceChunks * ChunkBytes);
        const std::uint64_t pieceStart = position_ + done;
        bool pieceHigh = false;
        std::size_t from = 0; // the first byte of the piece not yet counted
        // The plain run before the place at of the piece, and the special byte there; false at
        // the line feed where the poll asks to stop (that line feed is not counted). The kinds
        // are told apart by the byte in a chain of tests, whose branches follow the text's rhythm.
        const auto countSpecial = [&](std::size_t at) __attribute__((always_inline)) {
            if (at > from) plainRun(from, at);
            from = at + 1;
            const std::uint64_t here = pieceStart + at;
            const unsigned char byte = piece[at];
            if (byte == LF) {
                if (Polled && poll_->StopRequested()) {
                    stop = piece + at;
                    return false;
                }
                ++lineCount;
                ++linesOnPage;
                pageWidth = std::max(pageWidth, col);
                col = 0;
                margin = 0;
                atLineStart = true;
                lineUnfinished = false;
                textSinceLineEnd = false;
                if (crPending) {
                    if (here != pendingCR + 1) loneCR = true;
                    crPending = false;
                }
            } else if (byte == CR) {
                if (col > 0) {
                    pageWidth = std::max(pageWidth, col);
                    col = 0;
                    margin = 0;
                    atLineStart = true;
                    if (!loneCR && !crPending) {
                        crPending = true;
                        pendingCR = here;
                    }
                }
            } else if (byte == TAB) {
                hasTabs = true;
                lineUnfinished = true;
                col = TabStep(col, tabWidth, tabMask);
                // A select, not a branch: a tab comes at the line start at random.
                const std::uint64_t stepped = TabStep(margin, tabWidth, tabMask);
                margin = atLineStart ? stepped : margin;
            } else {
                writeBack();
                RareControl(s, byte, here);
                readBack();
            }
            return true;
        };
        if (listed) {
            const std::size_t count =
                ListControlBytes(piece, pieceLength, texts, places, pieceHigh);
            for (std::size_t i = 0; i < count; ++i)
                if (!countSpecial(places[i])) break;
        } else {
            for (std::size_t at = 0; at < pieceLength && stop == nullptr; at += ChunkBytes) {
                const std::size_t length = std::min(ChunkBytes, pieceLength - at);
                const ChunkMask mask = length == ChunkBytes ? MaskOfChunk(piece + at)
                                                            : MaskOfPartChunk(piece + at, length);
                texts[at / ChunkBytes] = ~(mask.Special | mask.Blanks);
                pieceHigh |= mask.HighBits;
                for (std::uint64_t special = mask.Special; special != 0; special &= special - 1)
                    if (!countSpecial(at + static_cast<std::size_t>(std::countr_zero(special))))
                        break;
            }
        }
        if (stop != nullptr) {
            for (const unsigned char* p = piece; p < stop; ++p)
                highBits |= *p >= 0x80;
            done = static_cast<std::size_t>(stop - data);
            break;
        }
        if (pieceLength > from) plainRun(from, pieceLength);
        highBits |= pieceHigh;
        done += pieceLength;
    }

    writeBack();
    if (done > 0) lastByte_ = data[done - 1];
    position_ += done;
    if (highBits) s.HasHiBits = true;
    state_ = s;
    return stop == nullptr;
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
    count.Ragged =
        s.FFCount > 0 ? s.LinesOnPage > 0 : s.LineCount > 0 && s.LineCount % linesPerPage_ != 0;
    return count;
}

} // namespace wendimar
