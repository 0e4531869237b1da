// An album's reads spread over the session's pool: how many run at once and on which threads,
// that a batch finishes when the pool has no worker to spare, and what a selection changed or a
// read failed leaves unstarted.

#include "session/PoolBatch.h"

#include "session/Waker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace orbalon {
namespace {

std::size_t ThreadsNow() {
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

void KeepMost(std::atomic<std::size_t>& most, std::size_t now) {
    for (std::size_t seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);)
        ;
}

// What the items of several batches saw while they ran: how many ran at once, the most threads
// the process had, and the threads they ran on.
struct Observed {
    std::atomic<std::size_t> running{0};
    std::atomic<std::size_t> mostRunning{0};
    std::atomic<std::size_t> mostThreads{0};
    std::atomic<int> runs{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;

    void Item() {
        KeepMost(mostRunning, ++running);
        KeepMost(mostThreads, ThreadsNow());
        {
            const std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        // Long enough for the reads of a batch to overlap, as a share's waits do; nothing times it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --running;
        ++runs;
    }
};

// Three albums read at once, as three quick clicks start them: their reads together keep to the
// pool's limit, on the pool's own threads, and the process has no more threads than the pool's.
TEST(PoolBatch, AlbumsReadAtOnceKeepToThePoolsLimitAndStartNoThreadOfTheirOwn) {
    constexpr int kAlbums = 3;
    constexpr std::size_t kTracks = 40;
    const std::size_t before = ThreadsNow();
    Observed seen;
    std::latch clicked(1);
    {
        WorkerPool pool(kMaxReadsInFlight, [] {});
        const std::function<void(std::size_t)> work = [&seen](std::size_t) { seen.Item(); };
        for (int album = 0; album < kAlbums; ++album) {
            pool.Post([&, poster = pool.Share()] {
                clicked.wait();
                RunBatchOnPool(poster, kMaxReadsInFlight, kTracks, work, [] { return true; });
                return WorkerPool::Done([] {});
            });
        }
        clicked.count_down();
        ASSERT_TRUE(pool.WaitUntilRun(std::chrono::seconds(30)));
    }
    EXPECT_EQ(seen.runs.load(), kAlbums * static_cast<int>(kTracks)) << "each read once";
    EXPECT_LE(seen.mostRunning.load(), kMaxReadsInFlight);
    EXPECT_LE(seen.threads.size(), kMaxReadsInFlight);
    EXPECT_LE(seen.mostThreads.load(), before + kMaxReadsInFlight);
}

// The pool's only other worker hangs on a share: the album's job reads its tracks itself rather
// than wait for a helper that cannot start.
TEST(PoolBatch, ABatchEndsWhenThePoolHasNoWorkerToSpare) {
    Waker waker;
    auto release = std::make_shared<std::latch>(1);
    WorkerPool pool(2, waker.Callback());
    pool.Post([release] {
        release->wait();
        return WorkerPool::Done([] {});
    });
    std::atomic<int> runs{0};
    pool.Post([&runs, poster = pool.Share()] {
        RunBatchOnPool(
            poster, kMaxReadsInFlight, 10, [&runs](std::size_t) { ++runs; }, [] { return true; });
        return WorkerPool::Done([] {});
    });
    ASSERT_TRUE(waker.WaitFor(1)) << "the batch waited for the hung worker";
    EXPECT_EQ(runs.load(), 10);
    release->count_down();
    ASSERT_TRUE(pool.WaitUntilRun(std::chrono::seconds(30)));
}

// On the calling thread alone (a pool that runs each job as it is posted) the items run in
// order, so what each case leaves unstarted is exact.
TEST(PoolBatch, WhatAChangedSelectionOrAFailedReadLeavesUnstarted) {
    enum class Ends { AllRun, Superseded, Failed };
    struct Case {
        const char* what;
        std::size_t changeAt; // the item during which the selection changes; kItems for none
        std::size_t failAt;   // the item that throws; kItems for none
        std::vector<std::size_t> runs;
        Ends ends;
    };
    constexpr std::size_t kItems = 6;
    const Case cases[] = {
        {"nothing changes", kItems, kItems, {0, 1, 2, 3, 4, 5}, Ends::AllRun},
        {"another album chosen during the third read", 2, kItems, {0, 1, 2}, Ends::Superseded},
        {"another album chosen during the last read", 5, kItems, {0, 1, 2, 3, 4, 5}, Ends::AllRun},
        {"the second read fails", kItems, 1, {0, 1}, Ends::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkerPool pool(0, [] {});
        std::vector<std::size_t> runs;
        bool current = true;
        const std::function<void(std::size_t)> work = [&](std::size_t i) {
            runs.push_back(i);
            if (i == c.changeAt)
                current = false;
            if (i == c.failAt)
                throw std::runtime_error("Cannot read file \"x\".");
        };
        Ends ends = Ends::AllRun;
        try {
            RunBatchOnPool(pool.Share(), kMaxReadsInFlight, kItems, work,
                           [&current] { return current; });
        } catch (const BatchSuperseded&) {
            ends = Ends::Superseded;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Cannot read file \"x\".");
            ends = Ends::Failed;
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(ends, c.ends);
    }
}

} // namespace
} // namespace orbalon
