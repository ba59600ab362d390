// Work split over the cores, and work run aside: every part runs once, also when no thread can
// start, and results and failures reach the caller.
#include "text/work_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zhidu {
namespace {

TEST(WorkParts, PartsFollowSizeAndCores) {
    struct Row {
        const char* name;
        unsigned cores;
        std::size_t size;
        std::size_t most;
        std::size_t parts;
    };
    const Row rows[] = {
        {"below the smallest size", 4, 99, 8, 1},
        {"at the smallest size", 4, 100, 8, 4},
        {"one core", 1, 1000, 8, 1},
        {"more cores than parts", 4, 1000, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WorkSplitOverride cores(row.cores, true);
        EXPECT_EQ(PartsFor(row.size, 100, row.most), row.parts);
    }
}

// Each part runs once; with threads, the parts beyond the first run on threads of their own;
// without, all run on the calling thread, in order after the first.
TEST(WorkParts, EveryPartRunsOnceWhetherOrNotThreadsStart) {
    for (const bool threadsStart : {true, false}) {
        SCOPED_TRACE(threadsStart ? "threads start" : "no thread starts");
        const WorkSplitOverride split(4, threadsStart);
        std::vector<std::atomic<int>> runs(5);
        std::vector<std::thread::id> ranOn(5);
        RunInParts(5, [&](std::size_t part) {
            ++runs[part];
            ranOn[part] = std::this_thread::get_id();
        });
        for (std::size_t part = 0; part < 5; ++part) {
            EXPECT_EQ(runs[part], 1);
            EXPECT_EQ(ranOn[part] == std::this_thread::get_id(), part == 0 || !threadsStart) << part;
        }
    }
}

TEST(WorkParts, AFailingPartReachesTheCaller) {
    for (const bool threadsStart : {true, false}) {
        SCOPED_TRACE(threadsStart ? "threads start" : "no thread starts");
        const WorkSplitOverride split(2, threadsStart);
        std::atomic<int> ran = 0;
        auto failIn = [&ran](std::size_t failing) {
            return [&ran, failing](std::size_t part) {
                ++ran;
                if (part == failing) throw std::runtime_error("part " + std::to_string(part));
            };
        };
        EXPECT_THROW(RunInParts(3, failIn(2)), std::runtime_error);
        EXPECT_EQ(ran, 3);
        ran = 0;
        try {
            RunInParts(3, failIn(0));
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "part 0");
        }
        EXPECT_EQ(ran, threadsStart ? 3 : 1); // the calling thread starts nothing after a failure
    }
}

// The work runs aside while the caller waits, or on the caller when no thread starts; its result
// or its failure (memory running out, say) comes back either way.
TEST(WorkParts, WorkRunAsideGivesItsResultOrItsFailure) {
    for (const bool threadsStart : {true, false}) {
        SCOPED_TRACE(threadsStart ? "threads start" : "no thread starts");
        const WorkSplitOverride split(2, threadsStart);
        const std::thread::id caller = std::this_thread::get_id();
        std::thread::id ranOn;
        const int result = RunAside(
            [&] {
                ranOn = std::this_thread::get_id();
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                return 42;
            },
            [] {});
        EXPECT_EQ(result, 42);
        EXPECT_EQ(ranOn == caller, !threadsStart);
        EXPECT_THROW(RunAside([]() -> int { throw std::bad_alloc(); }, [] {}), std::bad_alloc);
    }
}

} // namespace
} // namespace zhidu
