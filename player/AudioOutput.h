#pragma once

// Where decoded sound goes. One stream at a time: Start, then Write as decoding goes, then Drain
// (the end of a track) or Stop (cut off). Samples are signed 16-bit, native byte order,
// interleaved.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orbalon {

struct AudioFormat {
    long rate = 44100;
    int channels = 2;

    std::size_t bytesPerFrame() const { return static_cast<std::size_t>(channels) * 2; }
    bool operator==(const AudioFormat&) const = default;
};

// Why an output cannot go on with its stream.
struct OutputFailure {
    // For the user, e.g. "the sound server closed the connection".
    std::string what;
    // The device or server itself has gone: nothing written to it will be heard again.
    bool gone = false;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // The name the user chooses it by (--output).
    virtual std::string_view name() const = 0;

    // Begins a new stream; its heard time starts at 0. False when the device refuses it
    // (failure() tells why) or interrupt() came first (no failure).
    virtual bool start(const AudioFormat& format) = 0;
    // Queues whole frames and returns the bytes taken: all of them, unless interrupt() came while
    // it waited or the stream failed (failure() tells). Blocks while the device's buffer is full,
    // never much longer than one write's worth of sound.
    virtual std::size_t write(std::span<const char> pcm) = 0;
    // Holds or resumes the stream; what is queued stays queued.
    virtual void setPaused(bool paused) = 0;
    // Waits until everything written has been heard, or interrupt() comes. False when the stream
    // failed before that (failure() tells).
    virtual bool drain() = 0;
    // Drops what is queued and ends the stream.
    virtual void stop() = 0;

    // Makes a write or drain that waits now return soon, or else the next one, so that a command
    // is acted on at once even when it comes just before the wait. May come from any thread.
    virtual void interrupt() = 0;
    // Why the last start, write or drain failed; nothing while the stream is sound. A new start
    // clears it.
    virtual std::optional<OutputFailure> failure() = 0;

    // Microseconds of the current stream heard so far; held while paused, 0 with no stream.
    // May come from any thread.
    virtual std::int64_t heardMicroseconds() = 0;
};

} // namespace orbalon
