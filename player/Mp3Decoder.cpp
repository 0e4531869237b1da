#include "player/Mp3Decoder.h"

#include <mpg123.h>

namespace orbalon {

namespace {

mpg123_handle* NewQuietHandle() {
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle)
        return nullptr;
    // Damaged files are expected and passed over; libmpg123 must not talk about them on stderr.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Every rate the stream may have, but always 16-bit signed samples, as every output takes.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return handle;
}

// The stream's format as libmpg123 reports it; for a fresh stream it decodes far enough to know.
std::optional<AudioFormat> StreamFormat(mpg123_handle* handle) {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels <= 0)
        return std::nullopt;
    return AudioFormat{rate, channels};
}

} // namespace

Mp3Decoder::Mp3Decoder(ReadOnlyFile file, mpg123_handle* handle)
    : file_(std::move(file)), handle_(handle) {}

Mp3Decoder::~Mp3Decoder() {
    mpg123_close(handle_);
    mpg123_delete(handle_);
}

std::unique_ptr<Mp3Decoder> Mp3Decoder::Open(ReadOnlyFile file) {
    mpg123_handle* handle = NewQuietHandle();
    if (!handle)
        return nullptr;
    if (mpg123_open_fd(handle, file.fd()) != MPG123_OK) {
        mpg123_delete(handle);
        return nullptr;
    }
    const auto format = StreamFormat(handle);
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(std::move(file), handle));
    if (!format)
        return nullptr;
    decoder->format_ = *format;
    return decoder;
}

std::size_t Mp3Decoder::read(std::span<char> buffer) {
    const std::size_t frameBytes = format_.bytesPerFrame();
    const std::size_t wanted = buffer.size() / frameBytes * frameBytes;
    std::size_t filled = 0;
    while (!ended_ && filled < wanted) {
        std::size_t done = 0;
        const int result =
            mpg123_read(handle_, reinterpret_cast<unsigned char*>(buffer.data()) + filled,
                        wanted - filled, &done);
        filled += done;
        // A stream whose format changes midway would need a new output stream; it ends there.
        if (result == MPG123_NEW_FORMAT ? StreamFormat(handle_) != format_ : result != MPG123_OK)
            ended_ = true;
    }
    return filled / frameBytes * frameBytes;
}

void Mp3Decoder::seek(std::int64_t frame) {
    const off_t reached = mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET);
    ended_ = reached < 0 || reached < frame;
}

std::int64_t Mp3Decoder::lengthMicroseconds() {
    const off_t frames = mpg123_length(handle_);
    return frames > 0 ? static_cast<std::int64_t>(frames) * 1'000'000 / format_.rate : 0;
}

} // namespace orbalon
