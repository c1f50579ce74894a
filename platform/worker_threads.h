// Threads that take a share of a long job while the main thread gathers their results. They take
// none of the program's signals, so the exit chain always runs on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace platform {

// The processors this process may run on (at least 1).
std::size_t ProcessorCount();

class WorkerThreads {
  public:
    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads() { Join(); }

    // Starts up to count threads that each run work; gives how many started (the host may
    // refuse some, or all).
    std::size_t Start(std::size_t count, const std::function<void()>& work);
    // Waits for every thread started to return.
    void Join();

  private:
    std::vector<std::thread> threads_;
};

} // namespace platform
