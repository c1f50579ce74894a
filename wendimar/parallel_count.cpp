#include "wendimar/parallel_count.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/worker_threads.h"
#include "wendimar/part_counter.h"

namespace wendimar {
namespace {

constexpr std::size_t ReadBytes = 64 * 1024;
constexpr std::size_t MostThreads = 16;

// What the threads and the joining thread share. Parts are taken in order, and no thread runs
// more than a few parts ahead of the join, so that the parts waiting stay few: each has a slot
// of its own among that few.
class PartTable {
  public:
    struct Done {
        std::unique_ptr<PartCounter> Part; // null: not counted apart (the join counts it)
        bool ReadWhole = false;
        bool Finished = false;
    };

    PartTable(std::uint64_t parts, std::size_t ahead) : parts_(parts), slots_(ahead) {}

    // The next part to count, or none once every part is taken or the join gave up.
    bool Take(std::uint64_t& index) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return cancelled_ || next_ < joined_ + slots_.size(); });
        if (cancelled_ || next_ >= parts_) return false;
        index = next_++;
        return true;
    }
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    void Finish(std::uint64_t index, Done done) {
        std::lock_guard lock(mutex_);
        done.Finished = true;
        slots_[index % slots_.size()] = std::move(done);
        ready_.notify_all();
    }
    // Waits for the part after those joined, and takes it out of the table.
    Done Await(std::uint64_t index) {
        std::unique_lock lock(mutex_);
        Done& slot = slots_[index % slots_.size()];
        ready_.wait(lock, [&] { return slot.Finished; });
        return std::exchange(slot, Done{});
    }
    void Joined(std::uint64_t count) {
        std::lock_guard lock(mutex_);
        joined_ = count;
        room_.notify_all();
    }
    void Cancel() {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        room_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable room_, ready_;
    const std::uint64_t parts_;
    std::vector<Done> slots_;
    std::uint64_t next_ = 0, joined_ = 0;
    std::atomic<bool> cancelled_ = false;
};

struct Span {
    std::uint64_t Start, End;
};

// One thread's work: parts taken in turn, each read and counted apart.
void CountParts(const platform::DosFile& file, const RunState& options, std::uint64_t from,
                std::uint64_t size, std::uint64_t partBytes, PartTable& table) {
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[ReadBytes]);
    std::uint64_t index;
    while (table.Take(index)) {
        const Span span{from + index * partBytes, std::min(size, from + (index + 1) * partBytes)};
        std::unique_ptr<PartCounter> part;
        bool readWhole = false;
        if (buffer != nullptr) {
            try {
                part = std::make_unique<PartCounter>(options, span.Start);
                std::uint64_t at = span.Start;
                while (at < span.End && !part->GaveUp()) {
                    platform::Result<std::size_t> got = platform::ReadBytesAt(
                        file, at, buffer.get(), std::min<std::uint64_t>(ReadBytes, span.End - at));
                    if (!got || *got == 0 || table.Cancelled()) break;
                    part->Feed(buffer.get(), *got);
                    at += *got;
                }
                readWhole = at == span.End || part->GaveUp();
            } catch (const std::bad_alloc&) { // counted in order instead
                part.reset();
                readWhole = true;
            }
        }
        table.Finish(index, {std::move(part), readWhole || buffer == nullptr});
    }
}

// Feeds the bytes [from, to) of the file to the engine in order; false when the poll stopped
// it. A read that fails or comes short leaves the engine before the bytes it could not get.
bool FeedInOrder(const platform::DosFile& file, Span span, CountEngine& engine,
                 unsigned char* buffer, bool& readWhole) {
    readWhole = true;
    for (std::uint64_t at = span.Start; at < span.End;) {
        platform::Result<std::size_t> got = platform::ReadBytesAt(
            file, at, buffer, std::min<std::uint64_t>(ReadBytes, span.End - at));
        if (!got || *got == 0) {
            readWhole = false;
            return true;
        }
        if (!engine.Feed(buffer, *got)) return false;
        at += *got;
    }
    return true;
}

} // namespace

PartsEnd CountInParts(const platform::DosFile& file, std::uint64_t size, const RunState& options,
                      CountEngine& engine, const std::function<void()>& afterEachPart,
                      const PartsPlan& plan) {
    const std::uint64_t from = engine.BytesSeen();
    if (size < plan.SmallestFile || size <= from) return PartsEnd::Counted;
    const std::uint64_t partBytes = std::max<std::uint64_t>(plan.PartBytes, 1);
    const std::uint64_t parts = (size - from) / partBytes + ((size - from) % partBytes != 0);
    const std::size_t threads = static_cast<std::size_t>(std::min<std::uint64_t>(
        {plan.Threads != 0 ? plan.Threads : platform::ProcessorCount(), MostThreads, parts}));
    if (threads < 2) return PartsEnd::Counted;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[ReadBytes]);
    if (buffer == nullptr) return PartsEnd::Counted;

    // Room to run ahead of the join, which waits for the parts in order: a thread held up for
    // a moment then does not hold up the others.
    PartTable table(parts, 4 * threads);
    platform::WorkerThreads workers;
    const auto work = [&] { CountParts(file, options, from, size, partBytes, table); };
    if (workers.Start(threads, work) == 0) return PartsEnd::Counted;
    PartsEnd end = PartsEnd::Counted;
    for (std::uint64_t index = 0; index < parts; ++index) {
        PartTable::Done done = table.Await(index);
        const Span span{from + index * partBytes, std::min(size, from + (index + 1) * partBytes)};
        if (!done.ReadWhole) break; // read on in order from here, to meet the same failure
        const bool joinable = done.Part != nullptr && done.Part->Joinable();
        bool readWhole = true;
        // The part's head belongs to the line open here; without a join, the whole part.
        if (!FeedInOrder(file, {span.Start, joinable ? done.Part->HeadEnd() : span.End}, engine,
                         buffer.get(), readWhole)) {
            end = PartsEnd::Stopped;
            break;
        }
        if (!readWhole) break;
        if (joinable) done.Part->JoinTo(engine);
        table.Joined(index + 1);
        afterEachPart();
    }
    table.Cancel();
    workers.Join();
    return end;
}

} // namespace wendimar
