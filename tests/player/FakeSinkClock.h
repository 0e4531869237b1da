#pragma once

#include "player/SinkClock.h"

#include <atomic>
#include <cstdint>

namespace player_fixtures {

// A clock that stands still until told, except that a wait moves it straight to the moment
// waited for: the sink behaves as on a real clock, with no time passing in the test.
class FakeSinkClock : public orbalon::SinkClock {
public:
    TimePoint now() override { return now_; }
    void waitUntil(std::condition_variable&, std::unique_lock<std::mutex>&,
                   TimePoint moment) override {
        if (moment > now_)
            now_ = moment;
    }
    void advance(std::chrono::microseconds by) { now_ += by; }

private:
    TimePoint now_{};
};

// A clock that goes only as far as the test moves it, from any thread: what a sink on it hears
// follows the test's time exactly, however fast the machine is. A wait for a later moment comes
// back soon, for the sink to look again.
class ManualSinkClock : public orbalon::SinkClock {
public:
    TimePoint now() override { return TimePoint{} + std::chrono::microseconds(us_.load()); }
    void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   TimePoint moment) override {
        if (now() < moment)
            wake.wait_for(lock, std::chrono::milliseconds(1));
    }
    void advance(std::chrono::microseconds by) { us_ += by.count(); }

private:
    std::atomic<std::int64_t> us_{0};
};

// A clock whose time never comes: a sink on it hears the first moment of every entry and no more,
// and a write waits until it is interrupted, so that an entry plays for as long as a test needs
// it to, on any machine.
class StillSinkClock : public orbalon::SinkClock {
public:
    TimePoint now() override { return TimePoint{}; }
    void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   TimePoint) override {
        wake.wait(lock);
    }
};

} // namespace player_fixtures
