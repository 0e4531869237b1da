#include "player/PulseOutput.h"

#include <algorithm>
#include <pulse/pulseaudio.h>
#include <thread>

namespace orbalon {

namespace {

constexpr pa_usec_t kConnectTimeoutUs = 3 * PA_USEC_PER_SEC;
// The server keeps about this much queued, and asks for more once a request's worth has been
// played. A pause or stop is heard at once whatever is queued (the server drops or holds it);
// the longer queue and the larger requests let both sides sleep between them instead of waking
// for every frame of sound.
constexpr pa_usec_t kQueueLengthUs = 250 * PA_USEC_PER_MSEC;
constexpr pa_usec_t kRequestUs = 100 * PA_USEC_PER_MSEC;
// The server starts a stream once this much is queued: the first write, so that Play is heard
// at once. (By default it waits for the whole queue length, which the server may never ask for.)
constexpr pa_usec_t kStartThresholdUs = 20 * PA_USEC_PER_MSEC;
constexpr std::chrono::milliseconds kDrainPoll{10};
// The end of a track waits at most this long beyond the sound still queued.
constexpr std::int64_t kDrainGraceUs = 500'000;
// The stream's timing is asked for this often (the library's own updates come ten times a second,
// each a wake-up on both sides); its answers also show that the server is alive.
constexpr pa_usec_t kWatchPeriodUs = 400 * PA_USEC_PER_MSEC;
// A server that has not answered for this long is hung, and counts as gone.
constexpr pa_usec_t kAnswerLimitUs = PA_USEC_PER_SEC;

void SignalLoop(void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

void OnContextState(pa_context*, void* loop) {
    SignalLoop(loop);
}
std::int64_t SteadyUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct ConnectWait {
    pa_threaded_mainloop* loop;
    bool timedOut = false;
};

void OnConnectTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* wait) {
    auto* state = static_cast<ConnectWait*>(wait);
    state->timedOut = true;
    SignalLoop(state->loop);
}

bool ContextFailed(pa_context* context) {
    return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context));
}

// Waits, under the main loop's lock, until the context is ready, has failed or the time is up.
std::string AwaitContext(pa_threaded_mainloop* loop, pa_context* context) {
    ConnectWait wait{loop};
    pa_time_event* timer = pa_context_rttime_new(context, pa_rtclock_now() + kConnectTimeoutUs,
                                                 OnConnectTimeout, &wait);
    while (pa_context_get_state(context) != PA_CONTEXT_READY && !ContextFailed(context) &&
           !wait.timedOut)
        pa_threaded_mainloop_wait(loop);
    if (timer)
        pa_threaded_mainloop_get_api(loop)->time_free(timer);
    if (pa_context_get_state(context) == PA_CONTEXT_READY)
        return {};
    return wait.timedOut ? "no answer within a few seconds"
                         : pa_strerror(pa_context_errno(context));
}

} // namespace

PulseOutput::PulseOutput(pa_threaded_mainloop* loop, pa_context* context)
    : loop_(loop), context_(context) {}

std::unique_ptr<PulseOutput> PulseOutput::Connect(std::string& why) {
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop) {
        why = "out of memory";
        return nullptr;
    }
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Orbalon player");
    if (!context) {
        pa_threaded_mainloop_free(loop);
        why = "out of memory";
        return nullptr;
    }
    // From here the object owns both, and its destructor takes them down on every path.
    std::unique_ptr<PulseOutput> output(new PulseOutput(loop, context));
    pa_context_set_state_callback(context, OnContextState, loop);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        why = pa_strerror(pa_context_errno(context));
        return nullptr;
    }
    if (pa_threaded_mainloop_start(loop) < 0) {
        why = "cannot start its thread";
        return nullptr;
    }
    pa_threaded_mainloop_lock(loop);
    why = AwaitContext(loop, context);
    if (why.empty())
        output->watch_ = pa_context_rttime_new(context, pa_rtclock_now() + kWatchPeriodUs, OnWatch,
                                               output.get());
    pa_threaded_mainloop_unlock(loop);
    if (!why.empty())
        return nullptr;
    return output;
}

void PulseOutput::OnWatch(pa_mainloop_api*, pa_time_event* event, const struct timeval*,
                          void* output) {
    auto& self = *static_cast<PulseOutput*>(output);
    if (self.stalled())
        pa_threaded_mainloop_signal(self.loop_, 0);
    else if (self.streamReady())
        if (pa_operation* op = pa_stream_update_timing_info(self.stream_, nullptr, nullptr))
            pa_operation_unref(op);
    // With no stream there is nothing to watch: a player that is stopped does not wake for it.
    if (self.stream_)
        pa_context_rttime_restart(self.context_, event, pa_rtclock_now() + kWatchPeriodUs);
}

void PulseOutput::OnAnswer(pa_stream*, void* output) {
    auto& self = *static_cast<PulseOutput*>(output);
    self.lastAnswerUs_ = pa_rtclock_now();
    pa_threaded_mainloop_signal(self.loop_, 0);
}

void PulseOutput::OnWritable(pa_stream* stream, std::size_t, void* output) {
    OnAnswer(stream, output);
}

bool PulseOutput::stalled() const {
    return stream_ && pa_rtclock_now() - lastAnswerUs_ > kAnswerLimitUs;
}

PulseOutput::~PulseOutput() {
    pa_threaded_mainloop_lock(loop_);
    dropStream();
    if (watch_)
        pa_threaded_mainloop_get_api(loop_)->time_free(watch_);
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_context_unref(context_);
    pa_threaded_mainloop_free(loop_);
}

template <typename Ready> bool PulseOutput::waitUntil(Ready ready) {
    while (!ready()) {
        if (interrupted_) {
            interrupted_ = false;
            return false;
        }
        if (!stream_ || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)) ||
            ContextFailed(context_) || stalled())
            return false;
        pa_threaded_mainloop_wait(loop_);
    }
    return true;
}

bool PulseOutput::streamReady() const {
    return stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY;
}

bool PulseOutput::checkFailed() {
    if (ContextFailed(context_))
        failure_ = OutputFailure{std::string("the sound server went away: ") +
                                     pa_strerror(pa_context_errno(context_)),
                                 true};
    else if (stalled())
        failure_ = OutputFailure{"the sound server did not answer within a second", true};
    else if (!stream_ || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)))
        failure_ = OutputFailure{std::string("the sound server ended the stream: ") +
                                     pa_strerror(pa_context_errno(context_)),
                                 false};
    return failure_.has_value();
}

bool PulseOutput::start(const AudioFormat& format) {
    pa_threaded_mainloop_lock(loop_);
    dropStream();
    failure_.reset();
    // A command that came before the start is the caller's to look at; one that comes while the
    // stream is set up cuts it short.
    interrupted_ = false;
    sampleFormat_ = {PA_SAMPLE_S16NE, static_cast<std::uint32_t>(format.rate),
                     static_cast<std::uint8_t>(format.channels)};
    writtenBytes_ = 0;
    writtenUs_ = 0;
    heldUs_ = lastHeardUs_ = 0;
    paused_ = false;
    resumedAtUs_ = SteadyUs();
    lastAnswerUs_ = pa_rtclock_now();
    if (watch_)
        pa_context_rttime_restart(context_, watch_, lastAnswerUs_ + kWatchPeriodUs);
    stream_ = pa_stream_new(context_, "Orbalon", &sampleFormat_, nullptr);
    bool ready = false;
    if (stream_) {
        pa_stream_set_state_callback(stream_, OnAnswer, this);
        pa_stream_set_write_callback(stream_, OnWritable, this);
        pa_stream_set_latency_update_callback(stream_, OnAnswer, this);
        pa_buffer_attr attr;
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kQueueLengthUs, &sampleFormat_));
        attr.prebuf =
            static_cast<std::uint32_t>(pa_usec_to_bytes(kStartThresholdUs, &sampleFormat_));
        attr.minreq = static_cast<std::uint32_t>(pa_usec_to_bytes(kRequestUs, &sampleFormat_));
        attr.fragsize = static_cast<std::uint32_t>(-1);
        const auto flags =
            static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY);
        ready = pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) == 0 &&
                waitUntil([this] { return streamReady(); });
    }
    if (!ready) {
        checkFailed();
        dropStream();
    }
    pa_threaded_mainloop_unlock(loop_);
    return ready;
}

std::size_t PulseOutput::write(std::span<const char> pcm) {
    const std::size_t size = pcm.size();
    pa_threaded_mainloop_lock(loop_);
    while (!pcm.empty()) {
        // A request's worth at a time (or the rest, when less), so that each request the server
        // makes is answered with one write, and one wake-up.
        const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_);
        const std::size_t enough = std::min<std::size_t>(pcm.size(), granted ? granted->minreq : 1);
        std::size_t room = 0;
        const bool writable = waitUntil([&] {
            room = pa_stream_writable_size(stream_);
            return room >= std::max<std::size_t>(enough, 1) && room != static_cast<std::size_t>(-1);
        });
        if (!writable)
            break;
        const std::size_t count = std::min(room, pcm.size());
        if (pa_stream_write(stream_, pcm.data(), count, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            break;
        pcm = pcm.subspan(count);
        writtenBytes_ += count;
        writtenUs_ = static_cast<std::int64_t>(pa_bytes_to_usec(writtenBytes_, &sampleFormat_));
    }
    // Kept fresh, so that a server that dies leaves the time it had reached.
    heardLocked();
    // Interrupted, the rest waits for the next write.
    if (!pcm.empty())
        checkFailed();
    pa_threaded_mainloop_unlock(loop_);
    return size - pcm.size();
}

std::optional<OutputFailure> PulseOutput::failure() {
    pa_threaded_mainloop_lock(loop_);
    auto failure = failure_;
    pa_threaded_mainloop_unlock(loop_);
    return failure;
}

void PulseOutput::interrupt() {
    pa_threaded_mainloop_lock(loop_);
    interrupted_ = true;
    pa_threaded_mainloop_signal(loop_, 0);
    pa_threaded_mainloop_unlock(loop_);
}

void PulseOutput::setPaused(bool paused) {
    pa_threaded_mainloop_lock(loop_);
    if (streamReady() && paused != paused_) {
        if (paused)
            heldUs_ = heardLocked();
        else
            resumedAtUs_ = SteadyUs();
        paused_ = paused;
        if (pa_operation* op = pa_stream_cork(stream_, paused ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(op);
    }
    pa_threaded_mainloop_unlock(loop_);
}

// The server's own drain also waits out the sink's whole latency, which a silent sink sets to
// seconds; what counts here is that the stream time has reached the end of what was written.
bool PulseOutput::drain() {
    pa_threaded_mainloop_lock(loop_);
    // A stream shorter than the server's start threshold would otherwise never start.
    if (streamReady())
        if (pa_operation* op = pa_stream_trigger(stream_, nullptr, nullptr))
            pa_operation_unref(op);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(writtenUs_ - heardLocked() + kDrainGraceUs);
    while (streamReady() && !ContextFailed(context_) && !stalled() && !interrupted_ &&
           heardLocked() < writtenUs_ && std::chrono::steady_clock::now() < deadline) {
        pa_threaded_mainloop_unlock(loop_);
        std::this_thread::sleep_for(kDrainPoll);
        pa_threaded_mainloop_lock(loop_);
    }
    interrupted_ = false;
    const bool heard = !checkFailed();
    pa_threaded_mainloop_unlock(loop_);
    return heard;
}

void PulseOutput::stop() {
    pa_threaded_mainloop_lock(loop_);
    dropStream();
    pa_threaded_mainloop_unlock(loop_);
}

void PulseOutput::dropStream() {
    if (!stream_)
        return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_latency_update_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    heldUs_ = lastHeardUs_ = 0;
    paused_ = false;
}

// The server's stream time runs on while the stream is held in its first moments (its timing
// still says playing), and then stands still after resuming until the real time catches up. So
// the time is held here while paused, and after a start or a resume never runs ahead of the clock
// from there; a stream that has failed keeps the time it had reached.
std::int64_t PulseOutput::heardLocked() {
    if (paused_)
        return heldUs_;
    pa_usec_t server = 0;
    if (!streamReady() || pa_stream_get_time(stream_, &server) < 0)
        return lastHeardUs_;
    const std::int64_t clock = heldUs_ + (SteadyUs() - resumedAtUs_);
    lastHeardUs_ = std::max(heldUs_, std::min(static_cast<std::int64_t>(server), clock));
    return lastHeardUs_;
}

std::int64_t PulseOutput::heardMicroseconds() {
    pa_threaded_mainloop_lock(loop_);
    const auto heard = heardLocked();
    pa_threaded_mainloop_unlock(loop_);
    return heard;
}

} // namespace orbalon
