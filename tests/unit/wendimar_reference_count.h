// Wendimar's counting rules one byte at a time, as plainly as they can be written: the
// statement the chunked count engine is checked against, by its unit test and its fuzz target.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wendimar/count_engine.h"
#include "wendimar/page_records.h"

namespace wendimar::reference {

// The rules one byte at a time, as simply as they can be written.
class ReferenceCount {
  public:
    ReferenceCount(const RunState& options, std::uint64_t stopAtLineFeed)
        : linesPerPage_(std::max<std::uint64_t>(options.LinesPerPage, 1)),
          tabWidth_(std::max<std::uint64_t>(options.TabWidth, 1)), verbose_(options.Verbose),
          stopAt_(stopAtLineFeed) {}

    // False at the line feed where the stop comes; that byte and the rest are not counted.
    bool Feed(const unsigned char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            if (!Byte(bytes[i])) return false;
            ++position_;
            last_ = bytes[i];
        }
        return true;
    }
    bool Feed(const std::string& bytes) {
        return Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }

    // The end of the file, written out as plainly: the final state, and in records every page
    // record the report gets.
    ScanState Finish(std::vector<PageRecord>& records) const {
        ScanState s = s_;
        records = records_;
        s.NonEmpty = position_ > 0;
        if (s.NonEmpty && last_ == 0x1A && s.CtrlZCount > 0) --s.CtrlZCount;
        if (s.CRPending) s.LoneCR = true, s.CRPending = false;
        s.PageWidth = std::max(s.PageWidth, s.Col);
        s.OverallWidth = std::max(s.OverallWidth, s.PageWidth);
        s.OverallMargin = std::min(s.OverallMargin, s.PageMargin);
        if (s.LineCount == 0 && s.NonEmpty) s.LineCount = 1;
        if (s.FFCount == 0) {
            s.Pages = (s.LineCount + linesPerPage_ - 1) / linesPerPage_;
        } else if (s.LinesOnPage > 0) {
            ++s.Pages;
            const PageRecord last{s.FFCount + 1, s.LinesOnPage, s.PageWidth, s.PageMargin};
            if (verbose_) records.push_back(last);
            if (s.LinesOnPage > linesPerPage_) {
                if (!verbose_) records.push_back(last);
                s.OverSize = true;
                s.Pages += (s.LinesOnPage - 1) / linesPerPage_;
            }
        }
        return s;
    }

    std::uint64_t Position() const { return position_; }
    unsigned char Last() const { return last_; }
    const ScanState& State() const { return s_; }
    const std::vector<PageRecord>& Records() const { return records_; }

  private:
    std::uint64_t Tab(std::uint64_t x) const {
        const std::uint64_t r = x % tabWidth_;
        return r == 1 ? x + tabWidth_ + 1 : x + tabWidth_ - r;
    }

    void EndOfPending() {
        if (s_.CRPending) {
            if (position_ != s_.PendingCR + 1) s_.LoneCR = true;
            s_.CRPending = false;
        }
    }

    bool Byte(unsigned char b) {
        if (b >= 0x80) s_.HasHiBits = true;
        switch (b) {
        case 0x0A:
            if (++lineFeeds_ == stopAt_) return false;
            ++s_.LineCount;
            ++s_.LinesOnPage;
            s_.PageWidth = std::max(s_.PageWidth, s_.Col);
            s_.Col = s_.Margin = 0;
            s_.AtLineStart = true;
            s_.LineUnfinished = s_.TextSinceLineEnd = false;
            EndOfPending();
            break;
        case 0x0D:
            if (s_.Col > 0) {
                s_.PageWidth = std::max(s_.PageWidth, s_.Col);
                s_.Col = s_.Margin = 0;
                s_.AtLineStart = true;
                if (!s_.LoneCR && !s_.CRPending) {
                    s_.CRPending = true;
                    s_.PendingCR = position_;
                }
            }
            break;
        case 0x0C:
            ++s_.FFCount;
            ++s_.Pages;
            s_.LineUnfinished = false;
            if (s_.LineCount == 0 && !s_.StartsWithFF) s_.StartsWithFF = !s_.TextSinceLineEnd;
            if (s_.TextSinceLineEnd) {
                ++s_.LinesOnPage;
                ++s_.LineCount;
            }
            s_.TextSinceLineEnd = false;
            EndOfPending();
            s_.PageWidth = std::max(s_.PageWidth, s_.Col);
            if (s_.Margin > 0 && s_.Margin < s_.PageMargin) s_.PageMargin = s_.Margin;
            s_.OverallMargin = std::min(s_.OverallMargin, s_.PageMargin);
            if (verbose_)
                records_.push_back({s_.FFCount, s_.LinesOnPage, s_.PageWidth, s_.PageMargin});
            s_.LongestPageInFile = std::max(s_.LongestPageInFile, s_.LinesOnPage);
            if (s_.LinesOnPage > linesPerPage_) {
                if (!verbose_)
                    records_.push_back({s_.FFCount, s_.LinesOnPage, s_.PageWidth, s_.PageMargin});
                s_.OverSize = true;
                s_.Pages += (s_.LinesOnPage - 1) / linesPerPage_;
            }
            s_.LinesOnPage = 0;
            s_.OverallWidth = std::max(s_.OverallWidth, s_.PageWidth);
            s_.Col = s_.PageWidth = s_.Margin = 0;
            s_.PageMargin = NoMargin;
            s_.AtLineStart = true;
            break;
        case 0x08:
            if (s_.Col > 0) --s_.Col;
            if (s_.AtLineStart && s_.Margin > 0) --s_.Margin;
            break;
        case 0x09:
            s_.HasTabs = s_.LineUnfinished = true;
            s_.Col = Tab(s_.Col);
            if (s_.AtLineStart) s_.Margin = Tab(s_.Margin);
            break;
        case 0x1A:
            ++s_.Col;
            ++s_.CtrlZCount;
            s_.TextSinceLineEnd = true;
            break;
        case ' ':
            ++s_.Col;
            s_.LineUnfinished = true;
            if (s_.AtLineStart) ++s_.Margin;
            break;
        default:
            ++s_.Col;
            s_.LineUnfinished = s_.TextSinceLineEnd = true;
            if (s_.AtLineStart) {
                s_.AtLineStart = false;
                s_.PageMargin = std::min(s_.PageMargin, s_.Margin);
            }
            break;
        }
        return true;
    }

    std::uint64_t linesPerPage_, tabWidth_;
    bool verbose_;
    std::uint64_t stopAt_;
    std::uint64_t lineFeeds_ = 0;
    std::uint64_t position_ = 0;
    unsigned char last_ = 0;
    ScanState s_;
    std::vector<PageRecord> records_;
};

// "" when the two states agree on everything the report is made from, else the first field that
// differs with both values.
inline std::string FirstDifference(const ScanState& a, const ScanState& b) {
#define PLATEN_SAME(field)                                                                         \
    if (a.field != b.field)                                                                        \
        return std::string(#field) + ": " + std::to_string(a.field) + " against " +                \
               std::to_string(b.field);
    PLATEN_SAME(FFCount)
    PLATEN_SAME(Pages)
    PLATEN_SAME(LineCount)
    PLATEN_SAME(LinesOnPage)
    PLATEN_SAME(LongestPageInFile)
    PLATEN_SAME(Col)
    PLATEN_SAME(PageWidth)
    PLATEN_SAME(OverallWidth)
    PLATEN_SAME(Margin)
    PLATEN_SAME(PageMargin)
    PLATEN_SAME(OverallMargin)
    PLATEN_SAME(CtrlZCount)
    PLATEN_SAME(CRPending)
    PLATEN_SAME(AtLineStart)
    PLATEN_SAME(StartsWithFF)
    PLATEN_SAME(HasTabs)
    PLATEN_SAME(HasHiBits)
    PLATEN_SAME(LoneCR)
    PLATEN_SAME(OverSize)
    PLATEN_SAME(LineUnfinished)
    PLATEN_SAME(TextSinceLineEnd)
    if (a.CRPending) PLATEN_SAME(PendingCR)
#undef PLATEN_SAME
    return "";
}

// "" when the page records agree with the reference's, else the first record that differs.
inline std::string FirstRecordDifference(const PageRecords& got,
                                         const std::vector<PageRecord>& want) {
    if (got.Size() != want.size())
        return "records: " + std::to_string(got.Size()) + " against " + std::to_string(want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const PageRecord a = got[i], b = want[i];
        if (a.PageNumber != b.PageNumber || a.Lines != b.Lines || a.Width != b.Width ||
            a.Margin != b.Margin)
            return "record " + std::to_string(i) + ": page " + std::to_string(a.PageNumber) +
                   " lines " + std::to_string(a.Lines) + " width " + std::to_string(a.Width) +
                   " margin " + std::to_string(a.Margin) + " against page " +
                   std::to_string(b.PageNumber) + " lines " + std::to_string(b.Lines) + " width " +
                   std::to_string(b.Width) + " margin " + std::to_string(b.Margin);
    }
    return "";
}

// Stops at the n-th line feed (never when n is 0), as the reference does.
class StopAtLineFeed final : public StopPoll {
  public:
    explicit StopAtLineFeed(std::uint64_t n) : n_(n) {}
    bool StopRequested() override { return ++seen_ == n_; }

  private:
    std::uint64_t n_, seen_ = 0;
};

} // namespace wendimar::reference
