/*
 * Pushes bytes into a non-blocking descriptor and, while it is full, alternates short polls with
 * checks for a signal, a stop key and a time-out. WaitSliceEnd turns each of these into an errno
 * value, which WriteWatched returns beside the count already written.
 */
#include "platform/watched_write.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "platform/exit_chain.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace platform {

double NowSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void ShowScreenBeforeWait() {
    if (!ExitChainRunning()) RunBeforeWaitHooks();
}

int WaitSliceEnd(double stalledSince, double timeOutSeconds) {
    // Checked first, so a pending signal wins over a key or a time-out.
    if (ExitSignalPending()) return EINTR;
    if (!ExitChainRunning() && StopKeyWaiting()) return ECANCELED;
    if (timeOutSeconds != WaitsWithoutTimeOut && NowSeconds() - stalledSince >= timeOutSeconds)
        return ETIMEDOUT;
    return 0;
}

int WriteWatched(int fd, const void* data, std::size_t count, std::size_t& taken,
                 double timeOutSeconds) {
    const char* bytes = static_cast<const char*>(data);
    taken = 0;
    double stalledSince = NowSeconds();
    bool hooksRun = false;
    while (taken < count) {
        ssize_t written = ::write(fd, bytes + taken, count - taken);
        if (written > 0) {
            taken += static_cast<std::size_t>(written);
            // Progress restarts the clock: the time-out limits a stall, not the whole write.
            stalledSince = NowSeconds();
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        // Nothing written and no error would otherwise loop without end.
        if (written == 0) return EIO;
        if (!hooksRun) ShowScreenBeforeWait(); // the screen shows while the target is full
        hooksRun = true;
        if (int end = WaitSliceEnd(stalledSince, timeOutSeconds); end != 0) return end;
        // At most 50 ms, so WaitSliceEnd is asked again even if no room appears.
        pollfd room{fd, POLLOUT, 0};
        (void)::poll(&room, 1, 50);
    }
    return 0;
}

void KeepSigpipeFromKilling() {
    // Only the default action is replaced; a handler already installed stays.
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, nullptr);
    }
}

} // namespace platform
