// The live count on the screen while a file is read: its name and ":", then the form feeds
// at column 48 and the lines at column 65. Only on a terminal; updates are coalesced.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "wendimar/count_engine.h"

namespace wendimar {

class Progress {
  public:
    Progress();
    // Writes the name and ":".
    void Begin(std::string_view name);
    // Shows the counts when the last update is old enough, and always when final.
    void Show(const ScanState& scan, bool final);
    // Blanks what the progress wrote on its row and puts the cursor in column 1, so that a
    // report line shorter than the progress leaves none of it.
    void Erase();

  private:
    bool enabled_;
    std::chrono::steady_clock::time_point last_{};
    std::uint64_t shownFormFeeds_ = 0;
    std::uint64_t shownLines_ = 0;
    std::size_t extent_ = 0; // columns of the row the progress has written
};

} // namespace wendimar
