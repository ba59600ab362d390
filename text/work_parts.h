// Work split over the processor's cores, for the few large scans and sorts that gain from it, and work
// run aside on a thread of its own while the calling thread stays responsive.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace zhidu {

// How many parts work over `size` units is split into: one below `smallest` (where a thread's
// start costs more than its share saves) or on a single core, else one per core, at most `most`.
std::size_t PartsFor(std::size_t size, std::size_t smallest, std::size_t most);

// Runs work(part) for every part in [0, parts), all at once: part 0 on the calling thread, every
// other on a thread of its own. A part whose thread cannot start (the system has none to give)
// runs on the calling thread after part 0, in order, so the work is done whatever the system
// allows. Returns when every part has ended; an exception from a part then reaches the caller (the
// lowest part's), and no part left to the calling thread starts after one has failed.
void RunInParts(std::size_t parts, const std::function<void(std::size_t part)>& work);

// Starts body() on a thread of its own, or returns nothing, with nothing started, when the system
// gives no thread (the caller then does the work itself).
std::optional<std::thread> TryStartThread(std::function<void()> body);

// Runs work() on a thread of its own and calls waiting() about every 10 ms until it is over, so
// that the calling thread stays responsive; runs it on the calling thread when no thread can
// start. Returns what work() returns; an exception from it reaches the caller.
template <class Work, class Waiting> auto RunAside(Work work, Waiting waiting) -> decltype(work()) {
    std::packaged_task<decltype(work())()> task(std::move(work));
    std::future<decltype(work())> result = task.get_future();
    std::optional<std::thread> worker = TryStartThread([&task] { task(); });
    if (worker) {
        while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            waiting();
        worker->join();
    } else {
        task();
    }
    return result.get();
}

// For tests: the number of cores PartsFor counts and whether threads can start, for
// the lifetime of the object. Not for use while work is split.
class WorkSplitOverride {
  public:
    WorkSplitOverride(unsigned cores, bool threadsStart);
    ~WorkSplitOverride();
    WorkSplitOverride(const WorkSplitOverride&) = delete;
    WorkSplitOverride& operator=(const WorkSplitOverride&) = delete;

  private:
    unsigned previousCores_;
    bool previousThreadsStart_;
};

} // namespace zhidu
