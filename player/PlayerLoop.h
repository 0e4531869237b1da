#pragma once

// The player's own event loop on the main thread: it waits for the signals that end the player,
// the session bus, and the engine's word that something changed, which the bus is then told.

#include "platform/Descriptors.h"
#include "player/Mpris.h"

#include <csignal>

namespace orbalon {

// Wakes the loop from any thread; its descriptor is readable until the loop has seen it.
class ChangeSignal {
public:
    ChangeSignal();
    ChangeSignal(const ChangeSignal&) = delete;
    ChangeSignal& operator=(const ChangeSignal&) = delete;

    void raise();
    // Forgets the raises seen so far.
    void clear();
    int descriptor() const { return fd_.get(); }

private:
    UniqueFd fd_;
};

// Runs until one of endingSignals comes (they must be blocked in every thread); mpris may be
// null when there is no session bus.
void RunPlayerLoop(const sigset_t& endingSignals, ChangeSignal& changes, Mpris* mpris);

} // namespace orbalon
