#include "util/Parallel.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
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
