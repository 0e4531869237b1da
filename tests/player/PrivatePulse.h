#pragma once

// A PulseAudio server of the test's own, with a silent sink, in a folder of its own; the test
// process talks to it through PULSE_SERVER. Tests stop it, let it go on or kill it, as a hung or
// crashed desktop sound server would be.

#include "support/TempDir.h"

#include <string>
#include <sys/types.h>

namespace player_fixtures {

class PrivatePulse {
public:
    // Starts the server and waits until it answers; skipped() then says why it could not.
    PrivatePulse();
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    // Why there is no server; empty when it runs.
    const std::string& skipped() const { return skipped_; }
    pid_t pid() const { return pid_; }
    // Holds the server as a hung one is held (SIGSTOP), lets it go on (SIGCONT), ends it.
    void hold();
    void release();
    void kill();

private:
    bool answers() const;

    testing_support::TempDir dir_;
    std::string socket_;
    pid_t pid_ = -1;
    std::string skipped_;
};

} // namespace player_fixtures
