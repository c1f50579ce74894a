// The byte rules that count one file: lines, form feeds, pages, widths, margins and oddities.
// Pure: the caller reads the file and hands the bytes over in blocks of any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wendimar/page_records.h"
#include "wendimar/run_state.h"

namespace wendimar {

// The scan state of one file.
struct ScanState {
    std::uint64_t FFCount = 0;
    std::uint64_t Pages = 0;
    std::uint64_t LineCount = 0;
    std::uint64_t LinesOnPage = 0;
    std::uint64_t LongestPageInFile = 0;
    std::uint64_t Col = 0;
    std::uint64_t PageWidth = 0;
    std::uint64_t OverallWidth = 0;
    std::uint64_t Margin = 0;
    std::uint64_t PageMargin = NoMargin;
    std::uint64_t OverallMargin = NoMargin;
    std::uint64_t CtrlZCount = 0;
    std::uint64_t PendingCR = 0; // file position of the CR awaiting its line end
    bool CRPending = false;
    bool AtLineStart = true;
    bool StartsWithFF = false;
    bool HasTabs = false;
    bool HasHiBits = false;
    bool LoneCR = false;
    bool OverSize = false;
    bool NonEmpty = false;
    bool LineUnfinished = false;
    // A byte outside the blank set came since the last line feed or form feed (or the file
    // start): the blank-span test, for any distance back.
    bool TextSinceLineEnd = false;
};

// What the end of a file gives for its report.
struct FileCount {
    std::uint64_t PageCount = 0;
    std::string PageText; // "3", or the range "12? 15?" of an over-size file
    bool Ragged = false;  // ends at the end of a line but in the middle of a page
};

// Asked at every line feed whether the user wants to stop.
class StopPoll {
  public:
    virtual bool StopRequested() = 0;

  protected:
    ~StopPoll() = default;
};

// Where a part of a file that is counted apart begins: the byte after a line feed.
struct PartStart {
    std::uint64_t Position = 0; // file position of the part's first byte
};

class CountEngine {
  public:
    // options gives LinesPerPage (above 0), TabWidth (above 0) and Verbose; records receives
    // the page records of the file. poll may be null.
    CountEngine(const RunState& options, PageSink& records, StopPoll* poll = nullptr);
    // An engine for a part of the file, counted apart from what comes before it and then
    // joined to the engine of the bytes before with Absorb. What it cannot know yet (how the
    // page open at its start began) waits for the join: records receives the records of the
    // pages after the part's first form feed, numbered from the part's start (the page that
    // ends at its first form feed is 1).
    CountEngine(const RunState& options, PageSink& records, PartStart start);

    // Counts the next bytes of the file. False when the poll asked to stop at a line feed:
    // that line feed and the bytes after it are not counted.
    bool Feed(const unsigned char* data, std::size_t size);
    // The end-of-file rules; call once, after the last Feed.
    FileCount Finish();

    // Joins the count of part, whose start is this engine's position and follows the line feed
    // this engine counted last; partRecords are the records part gave its sink. This engine
    // then stands where it would after counting the part's bytes itself.
    void Absorb(const CountEngine& part, const std::vector<PageRecord>& partRecords);

    const ScanState& State() const { return state_; }
    std::uint64_t BytesSeen() const { return position_; }

  private:
    template <bool Polled, std::uint64_t FixedTabWidth>
    bool Scan(const unsigned char* data, std::size_t size);
    void RareControl(ScanState& s, unsigned char byte, std::uint64_t here);
    void FormFeed(ScanState& s, std::uint64_t here);
    void ClosePage(ScanState& s, std::uint64_t pageNumber);
    void RecordPage(std::uint64_t pageNumber, std::uint64_t lines, std::uint64_t width,
                    std::uint64_t margin);

    std::uint64_t linesPerPage_;
    std::uint64_t tabWidth_;
    std::uint64_t tabMask_; // tabWidth_ - 1 when it is a power of two, else 0
    bool verbose_;
    PageSink& records_;
    StopPoll* poll_;
    ScanState state_;
    std::uint64_t position_ = 0; // file position of the next byte
    unsigned char lastByte_ = 0;
    // A part's lines before its first form feed: they end a page that began before the part.
    struct PageFront {
        std::uint64_t Lines = 0;
        std::uint64_t Width = 0;
        std::uint64_t Margin = NoMargin;
    };
    std::uint64_t partStart_ = 0;
    bool frontOpen_ = false; // a part that has not yet met its first form feed
    PageFront front_;
};

// The page-count text and count of an over-size file: the three estimates sorted; the low one
// alone when they agree, else "low? high?", counting as the high one.
FileCount RangeOfEstimates(std::uint64_t a, std::uint64_t b, std::uint64_t c);

} // namespace wendimar
