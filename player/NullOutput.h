#pragma once

// The silent sink: hears nothing and keeps real time by its clock (the steady clock unless one is
// given), so that positions advance as they would through a loudspeaker.

#include "player/AudioOutput.h"
#include "player/SinkClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orbalon {

class NullOutput : public AudioOutput {
public:
    NullOutput() : clock_(steadyClock_) {}
    // clock must outlive the sink.
    explicit NullOutput(SinkClock& clock) : clock_(clock) {}

    std::string_view name() const override { return "null"; }
    bool start(const AudioFormat& format) override;
    std::size_t write(std::span<const char> pcm) override;
    void setPaused(bool paused) override;
    bool drain() override;
    void stop() override;
    void interrupt() override;
    // Silence cannot fail.
    std::optional<OutputFailure> failure() override { return std::nullopt; }
    std::int64_t heardMicroseconds() override;

private:
    using TimePoint = SinkClock::TimePoint;

    // Frames heard at the given moment: the clock runs from the last restart, but never past
    // what has been written (an empty queue is silence, not progress).
    std::int64_t heardFramesAt(TimePoint now) const;
    // Restarts the clock from the frames heard so far (after a pause or an underrun).
    void restartClock(TimePoint now);
    TimePoint momentFrameIsHeard(std::int64_t frame) const;

    SteadySinkClock steadyClock_;
    SinkClock& clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    AudioFormat format_;
    bool running_ = false;
    bool paused_ = false;
    // Set by interrupt(), cleared by the wait it ends (or the next one, when none was waiting):
    // an interrupt that comes just before a write is not lost.
    bool interrupted_ = false;
    std::int64_t writtenFrames_ = 0;
    std::int64_t framesAtRestart_ = 0;
    TimePoint restartTime_;
};

} // namespace orbalon
