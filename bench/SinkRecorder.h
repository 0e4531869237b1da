#pragma once

// What the sound server's null sink plays, recorded from its monitor, each piece stamped with the
// steady clock as it arrives and with the server's own account of how long ago the sink played
// it: when a player's sound stopped being heard, not when the recording happened to get it. (The
// server gives out a monitor's sound as the sink takes it in, ahead of playing it, so that
// account is less than nothing.)

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace bench_fixtures {

class SinkRecorder {
public:
    using Clock = std::chrono::steady_clock;

    // Starts recording the monitor of the default sink of the server PULSE_SERVER names, in
    // 16-bit samples at rate with channels; on failure nothing is recorded and why() says why.
    SinkRecorder(int rate, int channels);
    // Stops recording.
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    const std::string& why() const { return why_; }
    // Frames recorded so far: the server starts giving them some time after the recording
    // starts.
    std::int64_t recorded() const { return recorded_; }
    // Ends the recording; what it holds stays for the questions below, and why() tells whether
    // it failed on the way.
    void stop();

    // When the sink began to play the first silence after the moment from: the end of the sound
    // heard then. Nothing when no silence came before until.
    std::optional<Clock::time_point> silentFrom(Clock::time_point from,
                                                Clock::time_point until) const;
    // The recording's own latency, which the times above leave out: how long after the sink
    // played them frames came here, by the server's account, in the middle.
    Clock::duration medianLatency() const;

private:
    struct Piece {
        Clock::time_point arrived;
        // Frames recorded up to the end of the piece.
        std::int64_t frames;
        // How long ago the sink played the piece's end, by the server's timing: less than
        // nothing when it has yet to play it.
        Clock::duration latency;
    };

    // Runs the server's connection until ready() holds; false when it failed first.
    template <typename Ready> bool settle(Ready ready);
    static void OnReadable(pa_stream* stream, std::size_t bytes, void* recorder);
    void take(pa_stream* stream);
    // The frames that had arrived by the moment.
    std::int64_t framesBy(Clock::time_point moment) const;
    bool loud(std::int64_t frame) const;
    // The first frame of the first silence at or after the frame; the recording's end when none.
    std::int64_t silenceAfter(std::int64_t frame) const;
    // When the sink played the frame.
    Clock::time_point playedAt(std::int64_t frame) const;

    int rate_;
    int channels_;
    std::string why_;
    // The recording thread's own, why() once it has ended.
    std::string failure_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::vector<std::int16_t> samples_;
    std::vector<Piece> pieces_;
    std::atomic<std::int64_t> recorded_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace bench_fixtures
