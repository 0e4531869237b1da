/*
 * Records through PulseAudio what the default sink plays, and afterwards works out when it fell
 * silent. The constructor connects and waits on the caller's thread, then hands the main loop to a
 * recording thread, where the read callback appends samples and a timing entry for each piece. A
 * question about silence turns a moment into a frame count, searches the samples from there, and
 * turns the frame found back into a time. Samples and pieces have no lock, so such questions must
 * wait until stop() has joined the thread; the frame counter is atomic and may be read meanwhile.
 */
#include "SinkRecorder.h"

#include <algorithm>
#include <cstdlib>
#include <pulse/pulseaudio.h>

namespace bench_fixtures {

namespace {

// Louder than this is sound: the benchmarks' tone peaks at about 8000, and lies below this only
// for a few frames about each crossing of zero.
constexpr int kLoud = 1000;
// Quiet for this long is silence, not a crossing of zero.
constexpr int kSilenceMs = 10;

} // namespace

SinkRecorder::SinkRecorder(int rate, int channels) : rate_(rate), channels_(channels) {
    loop_ = pa_mainloop_new();
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "orbalon-bench");
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        !settle([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; })) {
        why_ = std::string("cannot reach the sound server: ") +
               pa_strerror(pa_context_errno(context_));
        return;
    }
    const pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(rate),
                                static_cast<std::uint8_t>(channels)};
    // The server sends what the monitor has as soon as it has it; a large fragment keeps the
    // recording from asking the sink for a lower latency than the player's stream gave it,
    // which would change what is measured.
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    // At 44100 Hz with two channels, 100 ms of 16-bit samples is 17640 bytes.
    attributes.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(100'000, &format));
    // Interpolated, automatically updated timing lets take() ask for the latency at each piece
    // without waiting for the server's reply.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    stream_ = pa_stream_new(context_, "what the sink plays", &format, nullptr);
    pa_stream_set_read_callback(stream_, OnReadable, this);
    if (pa_stream_connect_record(stream_, "@DEFAULT_MONITOR@", &attributes, flags) < 0 ||
        !settle([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; })) {
        why_ =
            std::string("cannot record the null sink: ") + pa_strerror(pa_context_errno(context_));
        return;
    }
    // Until stop() joins it, this thread alone runs the loop. A failure goes to failure_, not
    // why_, because the owner may be reading why() meanwhile.
    thread_ = std::thread([this] {
        if (!settle([this] { return stopping_.load(); }))
            failure_ = std::string("the recording of the null sink failed: ") +
                       pa_strerror(pa_context_errno(context_));
    });
}

SinkRecorder::~SinkRecorder() {
    // The thread must be joined first, since it uses the loop, the context and the stream that are
    // taken down next.
    stop();
    if (stream_) {
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    pa_mainloop_free(loop_);
}

// Each turn of the loop blocks until there is something to do, so a condition changed by another
// thread also needs a wakeup to be noticed. The first wait comes before stream_ exists, hence the
// null check.
template <typename Ready> bool SinkRecorder::settle(Ready ready) {
    while (!ready()) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
            (stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) ||
            pa_mainloop_iterate(loop_, 1, nullptr) < 0) {
            stopping_ = true;
            return false;
        }
    }
    return true;
}

void SinkRecorder::OnReadable(pa_stream* stream, std::size_t, void* recorder) {
    static_cast<SinkRecorder*>(recorder)->take(stream);
}

void SinkRecorder::take(pa_stream* stream) {
    const auto arrived = Clock::now();
    const void* data = nullptr;
    std::size_t bytes = 0;
    // Zero bytes mean that the buffer is empty. A null pointer with bytes above zero is a hole,
    // which has to be dropped like data.
    while (pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        const auto* samples = static_cast<const std::int16_t*>(data);
        const std::size_t count = bytes / sizeof(std::int16_t);
        if (samples)
            samples_.insert(samples_.end(), samples, samples + count);
        else // a hole in the stream, which is silence
            samples_.resize(samples_.size() + count);
        pa_stream_drop(stream);
        // Measured once the piece is taken: the age of what comes next, which its end was.
        pa_usec_t latency = 0;
        int negative = 0;
        const bool timed = pa_stream_get_latency(stream, &latency, &negative) == 0;
        const auto signedLatency =
            std::chrono::microseconds(negative ? -std::int64_t(latency) : std::int64_t(latency));
        pieces_.push_back({arrived, static_cast<std::int64_t>(samples_.size()) / channels_,
                           timed ? signedLatency : std::chrono::microseconds(0)});
        recorded_ = pieces_.back().frames;
    }
}

void SinkRecorder::stop() {
    if (!thread_.joinable())
        return;
    // Set before the wakeup, so that the woken loop finds it when it tests its condition again.
    stopping_ = true;
    pa_mainloop_wakeup(loop_);
    thread_.join();
    if (why_.empty())
        why_ = failure_;
}

// Pieces lie in order of arrival, so a binary search serves. One that arrived exactly at the
// moment counts; before the first piece the answer is 0.
std::int64_t SinkRecorder::framesBy(Clock::time_point moment) const {
    const auto after =
        std::upper_bound(pieces_.begin(), pieces_.end(), moment,
                         [](Clock::time_point t, const Piece& p) { return t < p.arrived; });
    return after == pieces_.begin() ? 0 : std::prev(after)->frames;
}

bool SinkRecorder::loud(std::int64_t frame) const {
    for (int c = 0; c < channels_; ++c)
        if (std::abs(samples_[static_cast<std::size_t>(frame * channels_ + c)]) > kLoud)
            return true;
    return false;
}

std::int64_t SinkRecorder::silenceAfter(std::int64_t frame) const {
    const std::int64_t end = static_cast<std::int64_t>(samples_.size()) / channels_;
    // At 44100 Hz this is 441 frames: with quiet from frame 100 on, the test first holds at frame
    // 540, and 100 is returned. A loud frame starts the count again after itself.
    const std::int64_t needed = static_cast<std::int64_t>(rate_) * kSilenceMs / 1000;
    std::int64_t quietSince = frame;
    for (std::int64_t f = frame; f < end; ++f) {
        if (loud(f))
            quietSince = f + 1;
        else if (f + 1 - quietSince >= needed)
            return quietSince;
    }
    return end;
}

// Counts back from the end of the piece holding the frame. At 44100 Hz, a frame 441 before that
// end, in a piece with a latency of -5 ms, played at arrival + 5 ms - 10 ms. The frame must be
// below the recorded total, or there is no such piece.
SinkRecorder::Clock::time_point SinkRecorder::playedAt(std::int64_t frame) const {
    const auto piece =
        std::upper_bound(pieces_.begin(), pieces_.end(), frame,
                         [](std::int64_t f, const Piece& p) { return f < p.frames; });
    const auto after = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(piece->frames - frame) / rate_));
    return piece->arrived - piece->latency - after;
}

std::optional<SinkRecorder::Clock::time_point>
SinkRecorder::silentFrom(Clock::time_point from, Clock::time_point until) const {
    // What arrived before the moment was played before it, or is about to be.
    const std::int64_t silence = silenceAfter(framesBy(from));
    // A search that found nothing returns the recording's end, which is never below this count, so
    // it stops here too and playedAt() gets a frame that some piece holds.
    if (silence >= framesBy(until))
        return std::nullopt;
    return playedAt(silence);
}

SinkRecorder::Clock::duration SinkRecorder::medianLatency() const {
    if (pieces_.empty())
        return {};
    std::vector<Clock::duration> latencies;
    for (const Piece& piece : pieces_)
        latencies.push_back(piece.latency);
    // Works on a copy, as it reorders what it is given. For an even count this takes the upper of
    // the two middle values.
    std::nth_element(latencies.begin(), latencies.begin() + latencies.size() / 2, latencies.end());
    return latencies[latencies.size() / 2];
}

} // namespace bench_fixtures
