#pragma once

// One MP3 file decoded with libmpg123 into signed 16-bit samples, a chunk at a time.

#include "platform/FileSystem.h"
#include "player/AudioOutput.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

struct mpg123_handle_struct;

namespace orbalon {

class Mp3Decoder {
public:
    // Opens the file read-only and decodes far enough to know its format. Nothing when the file
    // is missing, unreadable or holds no MPEG audio.
    static std::unique_ptr<Mp3Decoder> Open(std::string_view path);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    const AudioFormat& format() const { return format_; }
    // Fills buffer with whole frames; returns the bytes filled, 0 at the end of the sound (a
    // damaged or truncated stream ends where decoding can no longer go on).
    std::size_t read(std::span<char> buffer);
    // Moves to the frame'th sample frame; past the end, or where the stream cannot go, the sound
    // ends there.
    void seek(std::int64_t frame);
    // The length of the sound as the stream's headers give it (exact for files with an encoder's
    // information frame, else estimated from the file's size); 0 when unknown.
    std::int64_t lengthMicroseconds();

private:
    Mp3Decoder(ReadOnlyFile file, mpg123_handle_struct* handle);

    ReadOnlyFile file_;
    mpg123_handle_struct* handle_;
    AudioFormat format_;
    bool ended_ = false;
};

} // namespace orbalon
