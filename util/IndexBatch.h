#pragma once

// The items of one batch of independent work, shared by the thread that starts it and the
// helpers that join it: each takes the next index until none is left. A helper keeps the batch
// for as long as it runs, and one that comes once the batch is over finds nothing to do; the
// work itself belongs to the starting thread, which settles the batch before it returns, after
// which no item starts. Items are taken without a lock, so that many threads on short reads do
// not queue for one.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>

namespace orbalon {

class IndexBatch {
public:
    // work(0) .. work(count - 1), each at most once; work must outlive the batch's Settle. When
    // current is given it is asked before each item starts, from any of the threads (it must be
    // quick, safe to call from several threads at once, and wait on nothing); once it says no,
    // the items not started are not started.
    IndexBatch(std::size_t count, const std::function<void(std::size_t)>& work,
               std::function<bool()> current = {});

    // Takes items until none is left, the batch is no longer current or an item failed; the first
    // exception an item throws stops the rest from starting.
    void Drain();
    // Waits until no item runs, then throws the first exception an item threw.
    void Settle();
    // Items were left unstarted because the batch was no longer current.
    bool Superseded() const { return superseded_; }

private:
    // The next item to run, or none.
    bool Take(std::size_t& item);
    void Fail(std::exception_ptr failure);
    void Leave();

    const std::size_t count_;
    const std::function<void(std::size_t)>& work_;
    const std::function<bool()> current_;
    std::atomic<std::size_t> next_{0};
    // Threads inside Drain's loop: the batch is settled once the last has left.
    std::atomic<std::size_t> inside_{0};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> superseded_{false};
    std::mutex mutex_;
    std::condition_variable settled_;
    std::exception_ptr failure_;
};

} // namespace orbalon
