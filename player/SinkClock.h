#pragma once

// The time the silent sink keeps, and its waits for a moment to come. The program runs it on the
// steady clock; a test passes one of its own, so that what is heard follows the time the test
// sets and not how fast the machine happens to be.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orbalon {

class SinkClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~SinkClock() = default;
    virtual TimePoint now() = 0;
    // Waits on wake, lock held by the caller, until moment has come or wake is notified. May
    // return early: callers look again at what they wait for.
    virtual void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                           TimePoint moment) = 0;
};

class SteadySinkClock : public SinkClock {
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   TimePoint moment) override {
        wake.wait_until(lock, moment);
    }
};

} // namespace orbalon
