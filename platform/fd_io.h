// Whole writes on POSIX descriptors for the platform layer's own files (not for callers above it).
#pragma once

#include <cstddef>

namespace platform {

// Writes all count bytes to fd, retrying EINTR and short writes and waiting out EAGAIN on a
// non-blocking descriptor. Returns 0, or the errno of the write that failed.
int WriteAllToFd(int fd, const void* data, std::size_t count);

} // namespace platform
