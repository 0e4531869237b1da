#pragma once

// A PulseAudio server of the benchmark's own, playing into a null sink: the player and its peer
// are heard by the same server as on a desktop, without a sound card or the user's session.

#include <string>
#include <sys/types.h>

namespace bench_fixtures {

class PrivatePulse {
public:
    // Starts the server; when pulseaudio is missing or does not come up, Running is false and
    // Why says so.
    PrivatePulse();
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    bool Running() const { return server_ > 0; }
    const std::string& Why() const { return why_; }
    // For PULSE_SERVER.
    std::string Address() const { return "unix:" + socket_; }
    pid_t Pid() const { return server_; }

private:
    std::string work_, socket_, why_;
    pid_t server_ = -1;
};

} // namespace bench_fixtures
