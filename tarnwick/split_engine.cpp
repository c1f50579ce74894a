#include "tarnwick/split_engine.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "tarnwick/margins.h"
#include "tarnwick/page_end.h"
#include "tarnwick/reverse_line.h"
#include "toolkit/strings.h"
#include "toolkit/text_ops.h"
#include "toolkit/textreader.h"

namespace tarnwick {

namespace {

constexpr char Tab = '\t', LF = '\n', FF = '\f', CR = '\r', Sub = 26;
constexpr std::string_view LineEnd = "\r\n";
// Keys are looked at every this many pieces: often enough to stop at once, rarely enough to
// cost nothing.
constexpr unsigned PollEvery = 64;

bool IsTrailing(char c) {
    return c == Tab || c == CR || c == Sub || c == ' ' || c == LF || c == FF;
}

inline std::string_view StripTrailing(std::string_view s) {
    while (!s.empty() && IsTrailing(s.back()))
        s.remove_suffix(1);
    return s;
}

// True when s holds a TAB: sixteen bytes at a time (GCC and clang vector extensions, any CPU),
// the last sixteen overlapping the ones before.
inline bool HasTab(std::string_view s) {
    using Bytes = char __attribute__((vector_size(16)));
    const std::size_t n = s.size();
    if (n < 16) return std::memchr(s.data(), Tab, n) != nullptr;
    const Bytes tabs = {Tab, Tab, Tab, Tab, Tab, Tab, Tab, Tab,
                        Tab, Tab, Tab, Tab, Tab, Tab, Tab, Tab};
    auto holdsTab = [&](const char* p) {
        Bytes chunk;
        std::memcpy(&chunk, p, 16);
        const auto hits = chunk == tabs;
        long long halves[2];
        std::memcpy(halves, &hits, 16);
        return (halves[0] | halves[1]) != 0;
    };
    const char* p = s.data();
    for (std::size_t i = 0; i + 16 <= n; i += 16)
        if (holdsTab(p + i)) return true;
    return holdsTab(p + n - 16);
}

bool StartsAsBlank(char c) {
    return c == Tab || c == LF || c == FF || c == CR || c == ' ';
}

} // namespace

ByteBuffer& PageBuffer() {
    static ByteBuffer page;
    return page;
}

namespace {

// One run over the input; the module state of the engine.
class Splitter {
  public:
    Splitter(const SplitSettings& s, const SplitHooks& hooks)
        : s_(s), hooks_(hooks), page_(PageBuffer()) {
        reversing_ = s.HeadersToReverse > 0 || s.FootersToReverse > 0;
        plainLines_ = !reversing_ && !s.MarginsActive;
        result_.builtInMargin = reversing_;
        headersLeft_ = s.HeadersToReverse;
        pageLength_ = s.PageLength > 0 ? s.PageLength : DefaultPageLength;
        page_.Clear();
    }

    SplitResult Run(bool inputOpen) {
        if (inputOpen) ReadPieces();
        return std::move(result_);
    }

  private:
    bool Failed() const { return result_.end != SplitEnd::Done; }
    void Fail(std::string lower, std::string upper) {
        if (Failed()) return;
        result_.end = SplitEnd::Failed;
        result_.lines = {std::move(lower), std::move(upper)};
    }

    int CurrentCount() const { return result_.pageCounts[s_.NoSplit ? 0 : parity_ - 1]; }
    std::size_t MarginWidth() const { return s_.MarginText[parity_ - 1].size(); }
    bool ReversesThisPage() const { return parity_ == 2 || s_.ReverseAll; }

    bool Append(std::string_view bytes) {
        if (page_.Append(bytes)) return true;
        Fail("", "Output buffer overflow at line " + toolkit::NumText(linesOnPage_) + ", p. " +
                     toolkit::NumText(CurrentCount()));
        return false;
    }

    // The line and its CR LF with one check for room.
    bool AppendLine(std::string_view line) {
        if (page_.Room() >= line.size() + 2) [[likely]] {
            page_.AppendInRoom(line.data(), line.size());
            page_.AppendInRoom(LineEnd.data(), 2);
            return true;
        }
        return Append(line) && Append(LineEnd);
    }

    void ReadPieces();
    void TakePiece(std::string_view piece, toolkit::LinePiece kind, bool atEnd);
    void EndLine(std::string_view line);
    void FormFeedPage(std::string_view line);
    void BreakByLineCount();
    void PageOut();

    const SplitSettings& s_;
    const SplitHooks& hooks_;
    ByteBuffer& page_;
    ByteBuffer queue_; // the pieces of a line read in more than one
    std::string work_; // a line being changed (tabs, reversal, margins)
    std::string tabs_;
    SplitResult result_;
    bool reversing_ = false;
    bool plainLines_ = false; // no margins, no reversal: most lines need nothing but copying
    bool formFeed_ = false;
    int parity_ = 1;
    int linesOnPage_ = 0;
    int headersLeft_ = 0;
    int pageLength_ = DefaultPageLength;
    int tabColumn_ = 1;
    PagingMode mode_ = PagingMode::Undecided;
};

void Splitter::ReadPieces() {
    toolkit::LinePiece kind = toolkit::LinePiece::WholeLine;
    unsigned polls = 0;
    for (;;) {
        if (hooks_.stopRequested && ++polls % PollEvery == 0 &&
            hooks_.stopRequested(hooks_.context)) {
            result_.end = SplitEnd::Stopped;
            result_.lines = {"", "You said stop."};
            return;
        }
        std::string_view piece;
        bool atEnd = false;
        const platform::Status read = toolkit::ReadTextLine(piece, atEnd, kind, PieceMax);
        if (!read) {
            Fail(platform::FailureText(read.Error()), "Can't read " + s_.InputName);
            return;
        }
        TakePiece(piece, kind, atEnd);
        if (Failed()) return;
        if (atEnd) break;
    }
    if (linesOnPage_ > 0) PageOut();
    // The even file gets a blank page when the odd one is a page ahead (two files only).
    if (!Failed() && parity_ == 2 && !s_.NoSplit) {
        linesOnPage_ = -1;
        PageOut();
    }
}

void Splitter::TakePiece(std::string_view piece, toolkit::LinePiece kind, bool atEnd) {
    using toolkit::LinePiece;
    // The usual line of a text without margins or reversal: whole, no tab, no form feed; it goes
    // straight into the page.
    if (plainLines_ && kind == LinePiece::WholeLine && !piece.empty() && piece.back() != FF &&
        !HasTab(piece)) {
        ++linesOnPage_;
        piece = StripTrailing(piece);
        if (AppendLine(piece) && linesOnPage_ >= pageLength_) BreakByLineCount();
        return;
    }
    if (!piece.empty() && piece.back() == FF) {
        formFeed_ = true;
        piece.remove_suffix(1);
    }
    const bool begins = kind == LinePiece::FirstPiece || kind == LinePiece::WholeLine;
    const bool ends = kind == LinePiece::LastPiece || kind == LinePiece::WholeLine;
    if (begins) tabColumn_ = 1;
    if (!(atEnd && piece.empty())) {
        if (std::memchr(piece.data(), Tab, piece.size()) != nullptr) {
            tabs_ = toolkit::ExpandTabs(piece, 8, tabColumn_);
            piece = tabs_;
        } else if (kind != LinePiece::WholeLine) {
            // The tab column runs on over a piece without tabs, for a tab in a later piece.
            const std::size_t cr = piece.rfind(CR);
            tabColumn_ = cr == std::string_view::npos ? tabColumn_ + static_cast<int>(piece.size())
                                                      : static_cast<int>(piece.size() - cr);
        }
        if (result_.builtInMargin && begins && !piece.empty() && !StartsAsBlank(piece[0]))
            result_.builtInMargin = false;
        if (ends) ++linesOnPage_;
        if (kind != LinePiece::WholeLine && !queue_.Append(piece)) {
            Fail("Ran out of RAM",
                 queue_.Empty() ? "(PutStringIntoQueue1)" : "(PutStringIntoQueue2)");
            return;
        }
    }
    if (!ends) return;
    if (kind == LinePiece::WholeLine) {
        EndLine(StripTrailing(atEnd && piece.empty() ? std::string_view{} : piece));
    } else {
        EndLine(StripTrailing(queue_.View()));
        queue_.Clear();
    }
}

void Splitter::EndLine(std::string_view line) {
    const bool formFeed = std::exchange(formFeed_, false);
    if (reversing_ && s_.HeadersToReverse > 0 && ReversesThisPage() && linesOnPage_ <= 6 &&
        headersLeft_ > 0) {
        // A line of up to 2 characters counts as blank: blank lines before the header do not
        // count, and one after it ends the header.
        if (line.size() > 2) {
            --headersLeft_;
            work_.assign(line);
            if (!ReverseLine(work_, static_cast<std::size_t>(s_.HeaderWidth),
                             static_cast<std::size_t>(s_.DividerWidth))) {
                Fail("Ran out of RAM", "Couldn't reverse header");
                return;
            }
            line = work_;
        } else if (headersLeft_ < s_.HeadersToReverse) {
            headersLeft_ = 0;
        }
    }
    const std::size_t margin = MarginWidth();
    const bool margined = s_.MarginsActive && margin > 0 && !line.empty() && line[0] != CR &&
                          !(line.size() > 1 && line[1] == LF);
    if (margined) {
        if (line.find(CR) == std::string_view::npos) {
            // No overprint: the margin goes straight into the page in front of the line.
            if (!Append(s_.MarginText[parity_ - 1])) return;
        } else {
            if (line.data() != work_.data()) work_.assign(line);
            InsertMargin(work_, margin);
            line = work_;
        }
    }
    if (formFeed) {
        FormFeedPage(line);
    } else if (!Append(line) || !Append(LineEnd)) {
        return;
    }
    if (!Failed()) BreakByLineCount();
}

void Splitter::BreakByLineCount() {
    // A page by line count ends every pageLength lines for the whole file.
    if (linesOnPage_ < pageLength_ || mode_ == PagingMode::ByFormFeeds) [[likely]]
        return;
    if (mode_ == PagingMode::Undecided) {
        if (result_.pageCounts[0] == 0) {
            const std::string n = toolkit::NumText(pageLength_);
            result_.status = s_.SelfPaged ? "Fixed " + n + " Ln/Pg, nulling FFs."
                                          : "Inserting FF's every " + n + " lines";
        }
        mode_ = PagingMode::ByLineCount;
    }
    PageOut();
}

void Splitter::FormFeedPage(std::string_view line) {
    while (!line.empty() && line.back() == FF)
        line.remove_suffix(1);
    if (mode_ == PagingMode::ByFormFeeds) {
        if (Append(line)) PageOut();
        return;
    }
    if (!s_.SelfPaged && result_.pageCounts[0] == 0) {
        result_.status = "Using FF's as found in the file.";
        mode_ = PagingMode::ByFormFeeds;
        pageLength_ = linesOnPage_;
        if (Append(line)) PageOut();
        return;
    }
    // Paged by line count: the form feed goes and the line stays.
    if (Append(line)) Append(LineEnd);
}

void Splitter::PageOut() {
    if (linesOnPage_ >= 0) {
        const std::size_t trailingLineFeeds = StripPageEnd(page_);
        if (s_.SelfPaged) linesOnPage_ -= static_cast<int>(trailingLineFeeds);
        if (!page_.Empty() && s_.FootersToReverse > 0 && ReversesThisPage() &&
            trailingLineFeeds <= 6) {
            const FooterReversal footer{static_cast<std::size_t>(s_.FootersToReverse),
                                        static_cast<std::size_t>(s_.HeaderWidth),
                                        static_cast<std::size_t>(s_.DividerWidth), MarginWidth()};
            if (const std::optional<ClosingLines> failure = ReverseFooter(page_, footer)) {
                Fail(failure->lower, failure->upper);
                return;
            }
        }
    }
    const bool ended = s_.SelfPaged ? PadSelfPagedPage(page_, pageLength_, linesOnPage_ < 0)
                                    : EndWithFormFeed(page_);
    if (!ended) {
        Fail("", "Output buffer overflow at line " + toolkit::NumText(linesOnPage_) + ", p. " +
                     toolkit::NumText(CurrentCount()));
        return;
    }
    const int output = s_.NoSplit ? 1 : parity_;
    const bool written = hooks_.writePage == nullptr ||
                         hooks_.writePage(hooks_.context, output, page_.Data(), page_.Size());
    page_.Clear();
    if (!written) {
        Fail("", "Help!  Can't write");
        return;
    }
    const int count = ++result_.pageCounts[output - 1];
    linesOnPage_ = 0;
    headersLeft_ = s_.HeadersToReverse;
    if (hooks_.pageDone)
        hooks_.pageDone(hooks_.context, s_.NoSplit ? 1 : parity_, count, result_.status);
    parity_ = 3 - parity_;
}

} // namespace

SplitResult SplitText(const SplitSettings& s, const SplitHooks& hooks, bool inputOpen) {
    Splitter splitter(s, hooks);
    return splitter.Run(inputOpen);
}

} // namespace tarnwick
