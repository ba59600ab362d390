/*
 * Splits work across threads: PartsFor picks a part count from the core count, RunInParts starts a
 * thread for each part after part 0 and runs part 0 and any parts whose thread could not start on
 * the calling thread, and TryStartThread reports a failed start instead of throwing. Cores and
 * TryStartThread read two settings that WorkSplitOverride swaps in and restores.
 */
#include "text/work_parts.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace zhidu {
namespace {

unsigned coresOverride = 0; // 0: the machine's own count
bool threadsStart = true;

unsigned Cores() {
    return coresOverride != 0 ? coresOverride : std::thread::hardware_concurrency();
}

} // namespace

std::size_t PartsFor(std::size_t size, std::size_t smallest, std::size_t most) {
    if (size < smallest) return 1;
    // hardware_concurrency may return 0, which the clamp raises to 1; for example, 8 cores with
    // most = 4 gives 4 parts, and most = 0 counts as 1.
    return std::clamp<std::size_t>(Cores(), 1, std::max<std::size_t>(most, 1));
}

void RunInParts(std::size_t parts, const std::function<void(std::size_t part)>& work) {
    if (parts == 0) return;
    // Each part writes only its own slot, so the threads share this vector without a lock.
    std::vector<std::exception_ptr> failures(parts);
    auto run = [&](std::size_t part) {
        try {
            work(part);
            return true;
        } catch (...) {
            failures[part] = std::current_exception();
            return false;
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts); // nothing that can throw once a thread runs
    // The loop stops at the first thread that fails to start.
    std::size_t started = 1;
    for (; started < parts; ++started) {
        std::optional<std::thread> thread = TryStartThread([&run, started] { run(started); });
        if (!thread) break;
        threads.push_back(std::move(*thread));
    }
    bool goesOn = run(0);
    for (std::size_t part = started; part < parts && goesOn; ++part)
        goesOn = run(part);
    // Every thread is joined before any rethrow, because the threads use run and failures, which
    // live on this stack frame.
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

std::optional<std::thread> TryStartThread(std::function<void()> body) {
    if (!threadsStart) return std::nullopt;
    try {
        return std::thread(std::move(body));
    } catch (const std::system_error&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Keeping the previous values lets the destructor restore them, so nested overrides unwind in
// order.
WorkSplitOverride::WorkSplitOverride(unsigned cores, bool start)
    : previousCores_(coresOverride), previousThreadsStart_(threadsStart) {
    coresOverride = cores;
    threadsStart = start;
}

WorkSplitOverride::~WorkSplitOverride() {
    coresOverride = previousCores_;
    threadsStart = previousThreadsStart_;
}

} // namespace zhidu
