#pragma once

// One MP3 file decoded with libmpg123 into signed 16-bit samples, a chunk at a time.

#include "platform/FileSystem.h"
#include "player/TrackDecoder.h"

#include <memory>
#include <optional>
#include <span>

struct mpg123_handle_struct;

namespace orbalon {

class Mp3Decoder : public TrackDecoder {
public:
    // Takes the open file and decodes far enough to know its format. Nothing when it holds no
    // MPEG audio.
    static std::unique_ptr<Mp3Decoder> Open(ReadOnlyFile file);
    ~Mp3Decoder() override;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    const AudioFormat& format() const override { return format_; }
    std::size_t read(std::span<char> buffer) override;
    void seek(std::int64_t frame) override;
    // Exact for files with an encoder's information frame, else estimated from the file's size.
    std::int64_t lengthMicroseconds() override;

private:
    Mp3Decoder(ReadOnlyFile file, mpg123_handle_struct* handle);

    ReadOnlyFile file_;
    mpg123_handle_struct* handle_;
    AudioFormat format_;
    bool ended_ = false;
};

} // namespace orbalon
