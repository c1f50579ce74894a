#include "platform/worker_threads.h"

#include <csignal>
#include <pthread.h>
#include <sched.h>
#include <system_error>

namespace platform {

std::size_t ProcessorCount() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) return static_cast<std::size_t>(count);
    }
    const unsigned known = std::thread::hardware_concurrency();
    return known > 0 ? known : 1;
}

std::size_t WorkerThreads::Start(std::size_t count, const std::function<void()>& work) {
    // A new thread starts with the signal mask of the thread that makes it.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    std::size_t started = 0;
    try {
        threads_.reserve(threads_.size() + count);
        for (; started < count; ++started)
            threads_.emplace_back(work);
    } catch (const std::system_error&) { // the host has no more threads to give
    } catch (const std::bad_alloc&) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

void WorkerThreads::Join() {
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
    threads_.clear();
}

} // namespace platform
