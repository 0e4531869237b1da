#include "util/Parallel.h"

#include "util/IndexBatch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace orbalon {

namespace {

// Threads enough for a few calls of a share's reads at once; past it a call's helpers wait
// their turn while its caller works on, as it does whenever every thread is taken.
constexpr std::size_t kMostHelperThreads = 64;

// The process's helper threads, started as calls need them and kept for the next ones, so that
// a batch of a few reads costs no thread start. Each takes a batch handed to it and drains it.
// They are never joined: one may wait on a share that stopped answering when the program ends.
class HelperThreads {
public:
    static HelperThreads& Process() {
        // Never deleted: a thread still draining at exit must find it there.
        static HelperThreads* const threads = new HelperThreads;
        return *threads;
    }

    // A helper that finds the batch over by the time it gets to it does nothing. The threads are
    // woken once the lock is let go, so that none wakes only to wait for it.
    void Lend(const std::shared_ptr<IndexBatch>& batch, std::size_t helpers) {
        {
            const std::scoped_lock lock(mutex_);
            waiting_.insert(waiting_.end(), helpers, batch);
            while (idle_ < waiting_.size() && started_ < kMostHelperThreads && StartThread())
                ;
        }
        for (std::size_t h = 0; h < helpers; ++h)
            work_.notify_one();
    }

    // The batch's tickets no thread has taken yet: it is over, and they would only start threads
    // and wake them for nothing.
    void Withdraw(const std::shared_ptr<IndexBatch>& batch) {
        const std::scoped_lock lock(mutex_);
        std::erase(waiting_, batch);
    }

private:
    // Called with the lock held; a thread that cannot start leaves the work to the caller.
    bool StartThread() {
        try {
            std::thread([this] { Serve(); }).detach();
        } catch (const std::system_error&) {
            return false;
        }
        ++started_;
        ++idle_;
        return true;
    }

    void Serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return !waiting_.empty(); });
            std::shared_ptr<IndexBatch> batch = std::move(waiting_.front());
            waiting_.pop_front();
            --idle_;
            lock.unlock();
            batch->Drain();
            batch.reset();
            lock.lock();
            ++idle_;
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<std::shared_ptr<IndexBatch>> waiting_;
    std::size_t started_ = 0;
    std::size_t idle_ = 0;
};

} // namespace

void ForEachIndexInParallel(std::size_t count, std::size_t maxInFlight,
                            const std::function<void(std::size_t)>& work) {
    if (count == 0)
        return;
    auto batch = std::make_shared<IndexBatch>(count, work);
    // The calling thread takes its share too: a single item involves no other thread, and a
    // call made from inside another's item never waits for a helper to be free.
    const std::size_t helpers = std::min(count, std::max<std::size_t>(maxInFlight, 1)) - 1;
    if (helpers == 0) {
        batch->Drain();
        batch->Settle();
        return;
    }
    HelperThreads& threads = HelperThreads::Process();
    threads.Lend(batch, helpers);
    batch->Drain();
    threads.Withdraw(batch);
    batch->Settle();
}

} // namespace orbalon
