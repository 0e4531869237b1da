#pragma once

// One sound file decoded into signed 16-bit samples, a chunk at a time, whatever its format:
// MP3, FLAC, Ogg Vorbis or Opus. The format is told by the file's first bytes, not its name.

#include "player/AudioOutput.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace orbalon {

class TrackDecoder {
public:
    virtual ~TrackDecoder() = default;

    virtual const AudioFormat& format() const = 0;
    // Fills buffer with whole frames; returns the bytes filled, 0 at the end of the sound (a
    // damaged or truncated stream ends where decoding can no longer go on, and a stream whose
    // format changes midway ends where it changes).
    virtual std::size_t read(std::span<char> buffer) = 0;
    // Moves to the frame'th sample frame; past the end, or where the stream cannot go, the sound
    // ends there.
    virtual void seek(std::int64_t frame) = 0;
    // The length of the sound as the stream gives it; 0 when unknown.
    virtual std::int64_t lengthMicroseconds() = 0;
};

struct DecoderOpening {
    // Nothing when the file cannot be played; why then says, in words for the user.
    std::unique_ptr<TrackDecoder> decoder;
    std::string why;
};

// Opens the file read-only with the decoder of its format and decodes far enough to know the
// sound's format.
DecoderOpening OpenTrackDecoder(std::string_view path);

} // namespace orbalon
