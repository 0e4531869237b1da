#pragma once

// Sound straight to ALSA through libout123, its driver named explicitly: left to choose on its
// own, out123 tries drivers that hang on a machine without sound. out123 cannot cut a blocked
// play or drain short, so sound goes to it in short pieces and the end of a track is waited out
// here: a command is acted on within one piece.

#include "player/AudioOutput.h"

#include <atomic>
#include <memory>
#include <string>

struct out123_struct;

namespace orbalon {

class AlsaOutput : public AudioOutput {
public:
    // Opens the default ALSA device; nothing, with the reason in why, when it cannot.
    static std::unique_ptr<AlsaOutput> Open(std::string& why);
    ~AlsaOutput() override;
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    std::string_view name() const override { return "alsa"; }
    bool start(const AudioFormat& format) override;
    std::size_t write(std::span<const char> pcm) override;
    void setPaused(bool paused) override;
    bool drain() override;
    void stop() override;
    void interrupt() override;
    std::optional<OutputFailure> failure() override { return failure_; }
    // out123 does not tell how much the device still holds: this is what it took, less the
    // device buffer asked for, which is close to what is heard once the buffer has filled.
    std::int64_t heardMicroseconds() override;

private:
    explicit AlsaOutput(out123_struct* handle) : handle_(handle) {}
    void fail();

    out123_struct* handle_;
    bool started_ = false;
    std::optional<OutputFailure> failure_;
    // Set by interrupt(), cleared by the write or drain it ends (or the next one, when none was
    // waiting): an interrupt just before a write is not lost.
    std::atomic<bool> interrupted_{false};
    std::atomic<long> rate_{44100};
    std::atomic<std::int64_t> writtenFrames_{0};
    AudioFormat format_;
};

} // namespace orbalon
