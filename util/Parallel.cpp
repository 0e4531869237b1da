#include "util/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orbalon {

namespace {

// Takes the next index until none is left; a failure keeps the first exception and stops the
// rest from starting.
class IndexQueue {
public:
    IndexQueue(std::size_t count, const std::function<void(std::size_t)>& work)
        : count_(count), work_(work) {}

    void Drain() {
        for (std::size_t i = next_++; i < count_; i = next_++) {
            try {
                work_(i);
            } catch (...) {
                Fail(std::current_exception());
            }
        }
    }

    void RethrowFailure() const {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    void Fail(std::exception_ptr failure) {
        const std::scoped_lock lock(mutex_);
        if (!failure_)
            failure_ = failure;
        next_ = count_;
    }

    const std::size_t count_;
    const std::function<void(std::size_t)>& work_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::exception_ptr failure_;
};

} // namespace

void ForEachIndexInParallel(std::size_t count, std::size_t maxInFlight,
                            const std::function<void(std::size_t)>& work) {
    if (count == 0)
        return;
    IndexQueue queue(count, work);
    const std::size_t helpers = std::min(count, std::max<std::size_t>(maxInFlight, 1)) - 1;
    {
        // The calling thread takes its share too: a single item starts no thread at all.
        std::vector<std::jthread> threads;
        threads.reserve(helpers);
        for (std::size_t t = 0; t < helpers; ++t)
            threads.emplace_back([&queue] { queue.Drain(); });
        queue.Drain();
    }
    queue.RethrowFailure();
}

} // namespace orbalon
