#pragma once

// Ends the test process with a message when a step does not finish in a generous time, so that
// a hang (a blocking read of a FIFO, a loop that never ends) fails the test instead of holding it.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace hostile {

class Watchdog {
public:
    Watchdog(std::string step, std::chrono::seconds limit)
        : step_(std::move(step)), thread_([this, limit] { Watch(limit); }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void Watch(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        if (!finished_.wait_for(lock, limit, [this] { return done_; })) {
            std::fprintf(stderr, "HANG: %s did not finish\n", step_.c_str());
            std::abort();
        }
    }

    std::string step_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace hostile
