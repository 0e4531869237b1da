#pragma once

// One Ogg Opus file decoded with libopusfile into signed 16-bit samples at 48 kHz. libopusfile
// leaves out the encoder's pre-skip at the start and trims the last packet to the stream's end,
// so what is read is exactly the sound that was encoded and consecutive tracks join without a
// gap. Streams of more than two channels are mixed down to stereo.

#include "platform/FileSystem.h"
#include "player/FileCursor.h"
#include "player/TrackDecoder.h"

#include <memory>
#include <string>

struct OggOpusFile;

namespace orbalon {

class OpusDecoder : public TrackDecoder {
public:
    // Nothing, with the reason in why, when the stream holds no playable Opus audio.
    static std::unique_ptr<OpusDecoder> Open(ReadOnlyFile file, std::string& why);
    ~OpusDecoder() override;
    OpusDecoder(const OpusDecoder&) = delete;
    OpusDecoder& operator=(const OpusDecoder&) = delete;

    const AudioFormat& format() const override { return format_; }
    std::size_t read(std::span<char> buffer) override;
    void seek(std::int64_t frame) override;
    std::int64_t lengthMicroseconds() override;

private:
    explicit OpusDecoder(ReadOnlyFile file);
    // Decodes into samples; the frames read, 0 at the end or on damage.
    int decode(std::int16_t* samples, int count);

    ReadOnlyFile file_;
    FileCursor cursor_;
    OggOpusFile* opus_ = nullptr;
    AudioFormat format_;
    bool ended_ = false;
};

} // namespace orbalon
