// The line ends (LF and FF) of the text reader's buffer, listed a stretch at a time as the reads
// reach it, so that finding the end of a line is a step along a list instead of a scan of its
// bytes.
#pragma once

#include <algorithm>
#include <cstdint>

namespace toolkit {

class LineEnds {
  public:
    static constexpr std::int32_t MaxBytes = 61440;
    // Bytes listed at a time, as the reads come to them: a stretch is listed just before its
    // lines are taken, so their bytes are still in the nearest cache. A multiple of 64.
    static constexpr std::int32_t Stretch = 4096;
    // Slots written past the last end while listing.
    static constexpr int Spare = 3;

    // Takes bytes[0..count) to be listed, count at most MaxBytes; nothing past count is read.
    // The bytes must stay until the next Build.
    void Build(const std::uint8_t* bytes, std::int32_t count);

    // The first LF or FF in [from, to], or else to. Between builds, from must not go back.
    // An end that is found is passed, so the next line's search starts at its own end.
    std::int32_t EndOr(std::int32_t from, std::int32_t to) {
        for (;;) {
            while (at_[next_] < from)
                ++next_;
            const std::int32_t end = at_[next_];
            if (end <= to) [[likely]] {
                ++next_;
                return end;
            }
            if (end != None || listedTo_ >= count_) return to;
            ListMore();
        }
    }

    // The fast way for the usual line: the next end listed (None when the listing has to go
    // on, which is above every position), and passing it once it is used.
    std::int32_t Next() const { return at_[next_]; }
    void PassNext() { ++next_; }

  private:
    static constexpr std::uint16_t None = 0xFFFF; // after the last end: above every position
    void ListMore();                              // lists the next stretch
    std::uint16_t at_[MaxBytes + Spare] = {None};
    std::int32_t next_ = 0;   // the end the next search starts at
    std::int32_t listed_ = 0; // ends listed
    const std::uint8_t* bytes_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t listedTo_ = 0; // bytes listed
};

} // namespace toolkit
