#pragma once

// Sound through the desktop's sound server (PulseAudio, or PipeWire speaking its protocol). The
// heard time is the server's own stream time, so the position matches what comes out.

#include "player/AudioOutput.h"

#include <memory>
#include <pulse/sample.h>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;

namespace orbalon {

class PulseOutput : public AudioOutput {
public:
    // Connects to the server; nothing, with the reason in why, when it cannot be reached within
    // a few seconds.
    static std::unique_ptr<PulseOutput> Connect(std::string& why);
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    std::string_view name() const override { return "pulse"; }
    bool start(const AudioFormat& format) override;
    std::size_t write(std::span<const char> pcm) override;
    void setPaused(bool paused) override;
    bool drain() override;
    void stop() override;
    void interrupt() override;
    std::optional<OutputFailure> failure() override;
    std::int64_t heardMicroseconds() override;

private:
    PulseOutput(pa_threaded_mainloop* loop, pa_context* context);
    // On the server's thread, the main loop's lock held.
    static void OnWatch(pa_mainloop_api* api, pa_time_event* event, const struct timeval* at,
                        void* output);
    static void OnAnswer(pa_stream* stream, void* output);
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* output);
    // The server has said nothing for too long while a stream is open: it is hung.
    bool stalled() const;
    // Waits on the server's thread until ready() holds or the stream or connection has failed
    // or the server stalled; the main loop's lock is held. Also returns false when interrupt()
    // comes while it waits.
    template <typename Ready> bool waitUntil(Ready ready);
    bool streamReady() const;
    // Notes why the stream cannot go on, when it cannot (a stream still being set up can); the
    // main loop's lock is held.
    bool checkFailed();
    // The stream time; the main loop's lock is held.
    std::int64_t heardLocked();
    void dropStream();

    pa_threaded_mainloop* loop_;
    pa_context* context_;
    pa_stream* stream_ = nullptr;
    // Set by interrupt() and cleared by the wait it ends (or the next one, when none was
    // waiting), under the main loop's lock: an interrupt just before a write is not lost.
    bool interrupted_ = false;
    // Under the main loop's lock.
    std::optional<OutputFailure> failure_;
    // The stream's format and how much of it has been written, for the end of a track.
    pa_sample_spec sampleFormat_{};
    std::uint64_t writtenBytes_ = 0;
    std::int64_t writtenUs_ = 0;
    // Under the main loop's lock: when the server last said anything about the stream (its
    // real-time clock), and the timer that looks whether it still does.
    std::uint64_t lastAnswerUs_ = 0;
    pa_time_event* watch_ = nullptr;
    // Under the main loop's lock: the heard time held while paused, and where it stood when the
    // stream last started or resumed; the steady clock's microseconds then; the last time told.
    bool paused_ = false;
    std::int64_t heldUs_ = 0;
    std::int64_t resumedAtUs_ = 0;
    std::int64_t lastHeardUs_ = 0;
};

} // namespace orbalon
