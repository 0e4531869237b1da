#pragma once

// Waiting for the player to get somewhere: it acts on its own thread (or in its own process).

#include <chrono>
#include <thread>

namespace player_fixtures {

// Polls until condition holds; false when it still does not after limit.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace player_fixtures
