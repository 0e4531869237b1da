#pragma once

// A PulseAudio server of the caller's own, playing into a null sink, in a folder of its own: the
// player, its peers and a recorder of what the sink plays are heard by the same kind of server as
// on a desktop, without a sound card or the user's session. While it lives, the process (and
// what it starts) talks to it through PULSE_SERVER. Tests stop it, let it go on or kill it, as a
// hung or crashed desktop sound server would be.

#include <optional>
#include <string>
#include <sys/types.h>

namespace player_fixtures {

class PrivatePulse {
public:
    // Starts the server and waits until it answers; skipped() then says why it could not.
    PrivatePulse();
    // Ends the server and gives PULSE_SERVER back the value it had.
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    // Why there is no server; empty when it runs.
    const std::string& skipped() const { return skipped_; }
    pid_t pid() const { return pid_; }
    // The server's address, as PULSE_SERVER holds it.
    const std::string& address() const { return address_; }
    // Holds the server as a hung one is held (SIGSTOP), lets it go on (SIGCONT), ends it.
    void hold();
    void release();
    void kill();

private:
    bool start();
    bool answers() const;

    std::string dir_;
    std::string socket_;
    std::string address_;
    pid_t pid_ = -1;
    std::string skipped_;
    // Whether PULSE_SERVER names this server, and what it held before.
    bool named_ = false;
    std::optional<std::string> formerServer_;
};

} // namespace player_fixtures
