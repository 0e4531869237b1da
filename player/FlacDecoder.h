#pragma once

// One FLAC file decoded with libFLAC into signed 16-bit samples. Deeper samples keep their top 16
// bits; shallower ones are scaled up.

#include "platform/FileSystem.h"
#include "player/FileCursor.h"
#include "player/TrackDecoder.h"

#include <FLAC/stream_decoder.h>
#include <memory>
#include <string>
#include <vector>

namespace orbalon {

class FlacDecoder : public TrackDecoder {
public:
    // Nothing, with the reason in why, when the stream holds no playable FLAC audio.
    static std::unique_ptr<FlacDecoder> Open(ReadOnlyFile file, std::string& why);
    ~FlacDecoder() override;
    FlacDecoder(const FlacDecoder&) = delete;
    FlacDecoder& operator=(const FlacDecoder&) = delete;

    const AudioFormat& format() const override { return format_; }
    std::size_t read(std::span<char> buffer) override;
    void seek(std::int64_t frame) override;
    std::int64_t lengthMicroseconds() override;

    // For libFLAC's callbacks.
    FileCursor& cursor() { return cursor_; }
    void takeFrame(const std::int32_t* const channels[], unsigned frames, unsigned bits);
    void noteStreamInfo(long rate, int channels, unsigned bits, std::uint64_t totalFrames);

private:
    explicit FlacDecoder(ReadOnlyFile file);
    // Decodes one more frame into the samples waiting; false at the end or on damage.
    bool decodeMore();

    ReadOnlyFile file_;
    FileCursor cursor_;
    FLAC__StreamDecoder* decoder_ = nullptr;
    AudioFormat format_;
    unsigned bitsPerSample_ = 0;
    std::uint64_t totalFrames_ = 0;
    bool ended_ = false;
    // Decoded and not yet read, interleaved.
    std::vector<std::int16_t> waiting_;
    std::size_t waitingRead_ = 0;
};

} // namespace orbalon
