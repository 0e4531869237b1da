/*
 * Feeds libopusfile from the owned file through callbacks on a FileCursor and hands out
 * interleaved 16-bit samples. Open settles on one or two channels for the whole stream, and read
 * relies on that to fill the buffer with whole frames, one decode call after another. Once decode
 * yields nothing, ended_ keeps read silent until a seek succeeds.
 */
#include "player/OpusDecoder.h"

#include <opusfile.h>

namespace orbalon {

namespace {

// Opus always decodes at this rate, whatever the rate of the sound it was made from.
constexpr long kOpusRate = 48000;

FileCursor& Of(void* data) {
    return *static_cast<FileCursor*>(data);
}

int OnRead(void* data, unsigned char* buffer, int count) {
    return count < 0 ? -1
                     : static_cast<int>(Of(data).read(buffer, static_cast<std::size_t>(count)));
}

int OnSeek(void* data, opus_int64 offset, int whence) {
    return Of(data).seek(offset, whence) ? 0 : -1;
}

opus_int64 OnTell(void* data) {
    return static_cast<opus_int64>(Of(data).tell());
}

// The close callback is null because file_ owns the file; op_free leaves it open.
constexpr OpusFileCallbacks kCallbacks{OnRead, OnSeek, OnTell, nullptr};

} // namespace

OpusDecoder::OpusDecoder(ReadOnlyFile file) : file_(std::move(file)), cursor_(file_) {}

OpusDecoder::~OpusDecoder() {
    if (opus_)
        op_free(opus_);
}

std::unique_ptr<OpusDecoder> OpusDecoder::Open(ReadOnlyFile file, std::string& why) {
    // The decoder is on the heap before opening because libopusfile keeps the address of cursor_
    // for later reads.
    std::unique_ptr<OpusDecoder> opus(new OpusDecoder(std::move(file)));
    int error = 0;
    opus->opus_ = op_open_callbacks(&opus->cursor_, &kCallbacks, nullptr, 0, &error);
    if (!opus->opus_) {
        why = "a damaged Ogg Opus stream";
        return nullptr;
    }
    opus->format_ = {kOpusRate, op_channel_count(opus->opus_, -1) == 1 ? 1 : 2};
    return opus;
}

int OpusDecoder::decode(std::int16_t* samples, int count) {
    for (;;) {
        int link = 0;
        const int frames = format_.channels == 1 ? op_read(opus_, samples, count, &link)
                                                 : op_read_stereo(opus_, samples, count);
        // A hole in the stream is passed over.
        if (frames == OP_HOLE)
            continue;
        // Stereo reads mix any link down; a mono stream ends where a link of more channels
        // is chained to it.
        if (frames > 0 && format_.channels == 1 && op_channel_count(opus_, link) != 1)
            return 0;
        return frames > 0 ? frames : 0;
    }
}

std::size_t OpusDecoder::read(std::span<char> buffer) {
    const std::size_t frameBytes = format_.bytesPerFrame();
    std::size_t filled = 0;
    while (!ended_ && buffer.size() - filled >= frameBytes) {
        // Room counts samples over both channels, not frames: 4096 bytes give 2048 samples, at
        // most 1024 stereo frames. The cap keeps the count within int.
        const std::size_t room = (buffer.size() - filled) / sizeof(std::int16_t);
        const int frames = decode(reinterpret_cast<std::int16_t*>(buffer.data() + filled),
                                  static_cast<int>(std::min<std::size_t>(room, 1 << 20)));
        if (frames == 0)
            ended_ = true;
        filled += static_cast<std::size_t>(frames) * frameBytes;
    }
    return filled;
}

void OpusDecoder::seek(std::int64_t frame) {
    // A negative or failed seek counts as the end, so read then returns 0.
    ended_ = frame < 0 || op_pcm_seek(opus_, frame) != 0;
}

std::int64_t OpusDecoder::lengthMicroseconds() {
    // An unseekable stream gives a negative total, reported as 0; 96000 frames give 2000000
    // microseconds.
    const ogg_int64_t frames = op_pcm_total(opus_, -1);
    return frames > 0 ? frames * 1'000'000 / kOpusRate : 0;
}

} // namespace orbalon
