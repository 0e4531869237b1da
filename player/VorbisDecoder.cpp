/*
 * Lets libvorbisfile pull bytes from a FileCursor through C callbacks and hands out whole frames
 * of 16-bit samples in the machine's own byte order. Open makes the decoder, opens the stream and
 * fixes the format that later links of the stream must match. After that read and seek share the
 * ended_ flag: once it is set, read gives nothing until a seek succeeds.
 */
#include "player/VorbisDecoder.h"

#include <bit>
#include <vorbis/vorbisfile.h>

namespace orbalon {

namespace {

FileCursor& Of(void* data) {
    return *static_cast<FileCursor*>(data);
}

std::size_t OnRead(void* buffer, std::size_t size, std::size_t count, void* data) {
    const long long done = Of(data).read(buffer, size * count);
    // The library counts items as fread does, so bytes are divided by size; testing size first
    // avoids a division by zero. A failed read reports 0 items.
    return done <= 0 || size == 0 ? 0 : static_cast<std::size_t>(done) / size;
}

int OnSeek(void* data, ogg_int64_t offset, int whence) {
    return Of(data).seek(offset, whence) ? 0 : -1;
}

long OnTell(void* data) {
    return static_cast<long>(Of(data).tell());
}

// There is no close callback: the file stays with file_, and ov_clear frees only the library's own
// state.
constexpr ov_callbacks kCallbacks{OnRead, OnSeek, nullptr, OnTell};
constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

} // namespace

VorbisDecoder::VorbisDecoder(ReadOnlyFile file)
    : file_(std::move(file)), cursor_(file_), vorbis_(std::make_unique<OggVorbis_File>()) {}

VorbisDecoder::~VorbisDecoder() {
    // Only an opened handle is cleared here, because a failed ov_open_callbacks has already
    // cleaned up after itself.
    if (opened_)
        ov_clear(vorbis_.get());
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(ReadOnlyFile file, std::string& why) {
    // The library keeps the address of cursor_, so the decoder gets its final place on the heap
    // before the stream is opened.
    std::unique_ptr<VorbisDecoder> vorbis(new VorbisDecoder(std::move(file)));
    if (ov_open_callbacks(&vorbis->cursor_, vorbis->vorbis_.get(), nullptr, 0, kCallbacks) != 0) {
        why = "a damaged Ogg Vorbis stream";
        return nullptr;
    }
    vorbis->opened_ = true;
    const vorbis_info* info = ov_info(vorbis->vorbis_.get(), -1);
    if (!info || info->rate <= 0 || info->channels <= 0) {
        why = "a damaged Ogg Vorbis stream";
        return nullptr;
    }
    if (info->channels > 2) {
        why = "an Ogg Vorbis stream of " + std::to_string(info->channels) +
              " channels (only mono and stereo are played)";
        return nullptr;
    }
    vorbis->format_ = {info->rate, info->channels};
    return vorbis;
}

std::size_t VorbisDecoder::read(std::span<char> buffer) {
    const std::size_t frameBytes = format_.bytesPerFrame();
    // Rounded down to whole frames: with 4-byte frames, a buffer of 4,098 bytes is filled to 4,096
    // at most.
    const std::size_t wanted = buffer.size() / frameBytes * frameBytes;
    std::size_t filled = 0;
    while (!ended_ && filled < wanted) {
        int link = 0;
        // A call may return far less than asked, hence the loop. The cap keeps the request within
        // an int.
        const long done = ov_read(vorbis_.get(), buffer.data() + filled,
                                  static_cast<int>(std::min<std::size_t>(wanted - filled, 1 << 20)),
                                  kBigEndian, 2, 1, &link);
        // A hole in the stream is passed over; its end, damage, or a chained stream of another
        // format ends the sound.
        if (done == OV_HOLE)
            continue;
        const vorbis_info* info = done > 0 ? ov_info(vorbis_.get(), link) : nullptr;
        if (!info || info->rate != format_.rate || info->channels != format_.channels) {
            ended_ = true;
            break;
        }
        filled += static_cast<std::size_t>(done);
    }
    return filled / frameBytes * frameBytes;
}

void VorbisDecoder::seek(std::int64_t frame) {
    ended_ = frame < 0 || ov_pcm_seek(vorbis_.get(), frame) != 0;
}

std::int64_t VorbisDecoder::lengthMicroseconds() {
    const ogg_int64_t frames = ov_pcm_total(vorbis_.get(), -1);
    // For example, 441,000 frames at 44,100 Hz give 10,000,000. A stream that cannot be measured
    // has a negative total and gives 0.
    return frames > 0 ? frames * 1'000'000 / format_.rate : 0;
}

} // namespace orbalon
