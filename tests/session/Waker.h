#pragma once

// The session tests' stand-in for the window's wake-up: counts the pool's calls and lets a test
// wait for a number of them.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace orbalon {

class Waker {
public:
    std::function<void()> Callback() {
        return [this] {
            const std::lock_guard lock(mutex_);
            ++wakes_;
            changed_.notify_all();
        };
    }
    // False when they did not come within a generous bound (a hang, not a slow machine).
    bool WaitFor(int wakes) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return wakes_ >= wakes; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int wakes_ = 0;
};

} // namespace orbalon
