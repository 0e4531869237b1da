#pragma once

// One Ogg Vorbis file decoded with libvorbisfile into signed 16-bit samples. The stream's
// granule positions set where its sound begins and ends, so consecutive tracks join without a
// gap.

#include "platform/FileSystem.h"
#include "player/FileCursor.h"
#include "player/TrackDecoder.h"

#include <memory>
#include <string>

struct OggVorbis_File;

namespace orbalon {

class VorbisDecoder : public TrackDecoder {
public:
    // Nothing, with the reason in why, when the stream holds no playable Vorbis audio.
    static std::unique_ptr<VorbisDecoder> Open(ReadOnlyFile file, std::string& why);
    ~VorbisDecoder() override;
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    const AudioFormat& format() const override { return format_; }
    std::size_t read(std::span<char> buffer) override;
    void seek(std::int64_t frame) override;
    std::int64_t lengthMicroseconds() override;

private:
    explicit VorbisDecoder(ReadOnlyFile file);

    ReadOnlyFile file_;
    FileCursor cursor_;
    std::unique_ptr<OggVorbis_File> vorbis_;
    bool opened_ = false;
    AudioFormat format_;
    bool ended_ = false;
};

} // namespace orbalon
