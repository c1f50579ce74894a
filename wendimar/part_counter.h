// One part of a file counted apart from the bytes before it, so that parts can be counted at
// the same time and joined in order. A part's own count begins after its first line feed, where
// every rule of a line starts afresh; the bytes up to there (its head) belong to the line open
// before the part, and the engine of the bytes before counts them before it joins the part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "wendimar/count_engine.h"

namespace wendimar {

// The page records of a part, kept until the join; past a limit the part is not worth keeping
// apart (the bytes are then counted in order).
class PartRecords final : public PageSink {
  public:
    static constexpr std::size_t Limit = 2048;
    bool Append(const PageRecord& record) override;
    const std::vector<PageRecord>& List() const { return list_; }
    bool Overflowed() const { return overflowed_; }

  private:
    std::vector<PageRecord> list_;
    bool overflowed_ = false;
};

class PartCounter {
  public:
    // The part that begins at file position start.
    PartCounter(const RunState& options, std::uint64_t start);
    PartCounter(const PartCounter&) = delete;
    PartCounter& operator=(const PartCounter&) = delete;

    // The part's next bytes, in order.
    void Feed(const unsigned char* data, std::size_t size);

    // Where the part's own count begins: just after its first line feed, or after every byte
    // fed while none came.
    std::uint64_t HeadEnd() const { return headEnd_; }
    // False when nothing of the part can be joined: no line feed came, or its records did not
    // fit. The engine before then counts all of the part's bytes itself.
    bool Joinable() const { return engine_.has_value() && !records_.Overflowed(); }
    // True once the records did not fit: the rest of the part need not be fed.
    bool GaveUp() const { return records_.Overflowed(); }
    // Joins the part to engine, which has counted every byte before HeadEnd(). Joinable only.
    void JoinTo(CountEngine& engine) const { engine.Absorb(*engine_, records_.List()); }

  private:
    const RunState options_; // a copy: the part may be counted on another thread
    std::uint64_t headEnd_;
    PartRecords records_;
    std::optional<CountEngine> engine_; // made at the first line feed
};

} // namespace wendimar
