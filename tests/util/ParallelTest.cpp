#include "util/Parallel.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orbalon;

TEST(Parallel, EveryIndexRunsOnceWithinTheLimit) {
    for (const std::size_t count : {0u, 1u, 5u, 200u}) {
        std::vector<std::atomic<int>> runs(count);
        std::atomic<int> inFlight{0}, most{0};
        ForEachIndexInParallel(count, 4, [&](std::size_t i) {
            const int now = ++inFlight;
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::yield();
            ++runs[i];
            --inFlight;
        });
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[i], 1) << i;
        EXPECT_LE(most, 4);
    }
}

TEST(Parallel, TheFirstFailureIsThrownAfterTheOthersEnd) {
    std::atomic<int> running{0};
    EXPECT_THROW(ForEachIndexInParallel(50, 8,
                                        [&](std::size_t i) {
                                            ++running;
                                            std::this_thread::yield();
                                            --running;
                                            if (i == 3)
                                                throw std::runtime_error("no");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(running, 0);
}

// Calls one after the other, as an album's reads make them, start threads only as long as too
// few wait: the helpers wait for the next call rather than end, so the calls' items run on far
// fewer threads than the calls had helpers.
TEST(Parallel, LaterCallsRunOnTheThreadsOfEarlierOnes) {
    constexpr std::size_t kCalls = 30, kInFlight = 8;
    std::mutex mutex;
    std::set<pid_t> threads;
    for (std::size_t call = 0; call < kCalls; ++call) {
        ForEachIndexInParallel(64, kInFlight, [&](std::size_t) {
            {
                const std::lock_guard lock(mutex);
                threads.insert(::gettid());
            }
            // Long enough for every helper to join in, as a share's waits let them.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    EXPECT_LT(threads.size(), kCalls * (kInFlight - 1) / 2);
}

// Calls made from inside another's items, more of them at once than there are helper threads:
// each caller works through its own items, so none waits for a helper that never comes free.
TEST(Parallel, NestedCallsFinishWhenEveryHelperIsTaken) {
    constexpr std::size_t kOuter = 100, kInner = 16;
    std::vector<std::atomic<int>> runs(kOuter * kInner);
    ForEachIndexInParallel(kOuter, kOuter, [&](std::size_t outer) {
        ForEachIndexInParallel(kInner, kInner, [&](std::size_t inner) {
            ++runs[outer * kInner + inner];
            std::this_thread::yield();
        });
    });
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], 1) << i;
}
