#include "platform/fd_io.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace platform {

int WriteAllToFd(int fd, const void* data, std::size_t count) {
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
        ssize_t written = ::write(fd, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone set the descriptor non-blocking (a shared terminal): wait until it drains.
            pollfd waitFor{fd, POLLOUT, 0};
            if (::poll(&waitFor, 1, -1) < 0 && errno != EINTR) return errno;
            continue;
        }
        return written < 0 ? errno : EIO; // a zero-byte write makes no progress
    }
    return 0;
}

} // namespace platform
