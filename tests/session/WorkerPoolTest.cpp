// The session's read threads: how many reads run at once, what comes back and in what form, and
// that a read which never ends holds neither its neighbours nor the pool's end.

#include "session/WorkerPool.h"

#include "session/Waker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace orbalon {
namespace {

TEST(WorkerPool, OnTheCallingThreadEachJobIsDoneBeforePostReturns) {
    std::vector<int> order;
    WorkerPool pool(0, [] { FAIL() << "no wake-up for reads done on the caller's thread"; });
    for (int i = 0; i < 3; ++i)
        pool.Post([&order, i] {
            order.push_back(i);
            return WorkerPool::Done([&order, i] { order.push_back(10 + i); });
        });
    EXPECT_EQ(order, (std::vector{0, 1, 2}));
    EXPECT_EQ(pool.Pending(), 3u);
    for (WorkerPool::Done& done : pool.TakeDone())
        done();
    EXPECT_EQ(order, (std::vector{0, 1, 2, 10, 11, 12}));
    EXPECT_EQ(pool.Pending(), 0u);
}

TEST(WorkerPool, NoMoreThanItsLimitRunAtOnce) {
    constexpr std::size_t kLimit = 4;
    constexpr int kJobs = 12;
    Waker waker;
    std::atomic<int> running{0}, most{0};
    std::latch allPosted(1);
    WorkerPool pool(kLimit, waker.Callback());
    for (int i = 0; i < kJobs; ++i)
        pool.Post([&] {
            allPosted.wait();
            const int now = ++running;
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);)
                ;
            std::this_thread::yield();
            --running;
            return WorkerPool::Done([] {});
        });
    allPosted.count_down();
    ASSERT_TRUE(waker.WaitFor(kJobs));
    EXPECT_LE(most.load(), static_cast<int>(kLimit));
    EXPECT_GE(most.load(), 1);
    std::size_t taken = 0;
    while (taken < static_cast<std::size_t>(kJobs))
        taken += pool.TakeDone().size();
    EXPECT_EQ(pool.Pending(), 0u);
}

TEST(WorkerPool, AJobThatThrowsLeavesItsErrorForTheSessionsThread) {
    Waker waker;
    WorkerPool pool(2, waker.Callback());
    pool.Post([]() -> WorkerPool::Done { throw std::runtime_error("Cannot open file \"x\"."); });
    ASSERT_TRUE(waker.WaitFor(1));
    std::vector<WorkerPool::Done> done = pool.TakeDone();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_THROW(
        {
            try {
                done.front()();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Cannot open file \"x\".");
                throw;
            }
        },
        std::runtime_error);
}

// A read that never ends holds its own thread only: the others go on, and the pool goes without
// waiting for it; what it brings back afterwards reaches nothing.
TEST(WorkerPool, AReadThatHangsHoldsNeitherTheOthersNorTheEnd) {
    Waker waker;
    auto release = std::make_shared<std::latch>(1);
    auto arrivedLate = std::make_shared<std::atomic<bool>>(false);
    {
        WorkerPool pool(2, waker.Callback());
        pool.Post([release, arrivedLate] {
            release->wait();
            return WorkerPool::Done([arrivedLate] { *arrivedLate = true; });
        });
        pool.Post([] { return WorkerPool::Done([] {}); });
        ASSERT_TRUE(waker.WaitFor(1));
        EXPECT_EQ(pool.TakeDone().size(), 1u);
        EXPECT_EQ(pool.Pending(), 1u);
    } // the pool goes while its first read still hangs
    release->count_down();
    EXPECT_FALSE(*arrivedLate);
}

// Work lent to the pool (a batch's helpers) runs as often as asked, on as many workers as are
// free, and leaves nothing to take: no wake-up and nothing pending, even when it throws.
TEST(WorkerPool, LentWorkLeavesNothingToTake) {
    for (const std::size_t workers : {std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(workers);
        std::atomic<int> wakes{0}, runs{0};
        WorkerPool pool(workers, [&wakes] { ++wakes; });
        pool.Share().Lend(5, [&runs] { ++runs; });
        pool.Share().Lend(1, [] { throw std::runtime_error("Cannot read file \"x\"."); });
        ASSERT_TRUE(pool.WaitUntilRun(std::chrono::seconds(30)));
        EXPECT_EQ(runs.load(), 5);
        EXPECT_EQ(pool.Pending(), 0u);
        EXPECT_TRUE(pool.TakeDone().empty());
        EXPECT_EQ(wakes.load(), 0);
    }
}

// The worker that went idle last takes the next job: the one whose core and caches are warm,
// whatever order the workers finished in.
TEST(WorkerPool, TheWorkerIdleLastTakesTheNextJob) {
    for (const std::vector<int>& finishOrder :
         {std::vector{0, 1, 2}, std::vector{2, 0, 1}, std::vector{1, 2, 0}}) {
        SCOPED_TRACE(::testing::PrintToString(finishOrder));
        Waker waker;
        WorkerPool pool(3, waker.Callback());
        std::vector<std::thread::id> ranOn(3);
        // Made before any job runs: the jobs look at them while this thread posts.
        std::vector<std::unique_ptr<std::latch>> finish;
        for (int job = 0; job < 3; ++job)
            finish.push_back(std::make_unique<std::latch>(1));
        std::latch allStarted(3);
        for (int job = 0; job < 3; ++job) {
            pool.Post([&, job] {
                ranOn[job] = std::this_thread::get_id();
                allStarted.count_down();
                finish[job]->wait();
                return WorkerPool::Done([] {});
            });
        }
        allStarted.wait();
        int finished = 0;
        for (const int job : finishOrder) {
            finish[job]->count_down();
            // A worker asks for the session's wake-up with the lock still held, just before it
            // sleeps: once it is seen, the worker is asleep to anything posted afterwards.
            ASSERT_TRUE(waker.WaitFor(++finished));
        }
        std::thread::id next;
        pool.Post([&next] {
            next = std::this_thread::get_id();
            return WorkerPool::Done([] {});
        });
        ASSERT_TRUE(waker.WaitFor(4));
        EXPECT_EQ(next, ranOn[finishOrder.back()]);
    }
}

} // namespace
} // namespace orbalon
