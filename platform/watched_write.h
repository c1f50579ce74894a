// Writes to non-blocking pipes and FIFOs whose waits never hold the program without a way out.
#pragma once

#include <cstddef>

namespace platform {

// A wait with no time-out: it ends on a key or a signal only.
inline constexpr double WaitsWithoutTimeOut = 0;

// Monotonic seconds, for time-outs.
double NowSeconds();

// The before-wait hooks, except once the exit chain runs: the terminal may be restored by then,
// and drawing again would leave it changed.
void ShowScreenBeforeWait();

// One slice of a wait: 0 to wait on, EINTR when one of the exit chain's signals is pending,
// ECANCELED when the user typed Esc or Ctrl-C (the key stays for the program), ETIMEDOUT when
// nothing happened since stalledSince for timeOutSeconds (never when it is
// WaitsWithoutTimeOut). Keys are not read once the exit chain runs (the terminal may be
// restored).
int WaitSliceEnd(double stalledSince, double timeOutSeconds);

// Writes all of count bytes to a non-blocking pipe or FIFO, waiting while it is full; the wait
// ends as WaitSliceEnd says. taken counts the bytes that went out. 0 or the errno.
int WriteWatched(int fd, const void* data, std::size_t count, std::size_t& taken,
                 double timeOutSeconds);

// SIGPIPE left at its default would end the program when a reader goes away: it is ignored
// then, so that the write fails with EPIPE instead.
void KeepSigpipeFromKilling();

} // namespace platform
