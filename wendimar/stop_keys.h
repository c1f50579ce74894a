// The stop keys while files are counted: Esc or Ctrl-C, read from the keyboard at line feeds.
#pragma once

#include "wendimar/count_engine.h"

namespace wendimar {

class KeyboardStop final : public StopPoll {
  public:
    // Reads every key that waits; true when the last one is Esc or Ctrl-C.
    bool StopRequested() override;

  private:
    unsigned lineFeeds_ = 0;
};

// Prepares the keyboard for the stop keys (keys unechoed and Ctrl-C as a key) and gives the
// poll to use, or nullptr when there is no terminal to read keys from.
StopPoll* ArmStopKeys();

} // namespace wendimar
