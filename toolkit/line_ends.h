// The line ends (LF and FF) of the text reader's buffer, listed once per fill, so that finding the
// end of a line is a step along a list instead of a scan of its bytes.
#pragma once

#include <algorithm>
#include <cstdint>

namespace toolkit {

class LineEnds {
  public:
    static constexpr std::int32_t MaxBytes = 61440;

    // Lists the LF and FF positions of bytes[0..count), count at most MaxBytes; nothing past
    // count is read.
    void Build(const std::uint8_t* bytes, std::int32_t count);

    // The first LF or FF in [from, to], or else to. Between builds, from must not go back.
    // An end that is found is passed, so the next line's search starts at its own end.
    std::int32_t EndOr(std::int32_t from, std::int32_t to) {
        while (at_[next_] < from)
            ++next_;
        const std::int32_t end = at_[next_];
        next_ += end <= to ? 1 : 0;
        return std::min(end, to);
    }

    // Slots written past the last end while listing (see Flatten).
    static constexpr int Spare = 4;

  private:
    static constexpr std::uint16_t None = 0xFFFF; // after the last end: above every position
    std::uint16_t at_[MaxBytes + Spare] = {None};
    std::int32_t next_ = 0;
};

} // namespace toolkit
