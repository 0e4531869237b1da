/*
 * Decodes a FLAC stream into interleaved 16-bit samples, with libFLAC driven on demand. When
 * read() has used up waiting_, decodeMore() steps the library, which fetches bytes through OnRead
 * and hands each decoded frame to OnWrite; takeFrame() then converts it into waiting_. Once ended_
 * is set no further decoding happens until a seek succeeds. The callbacks get the object's own
 * address, so it must not move while the decoder exists.
 */
#include "player/FlacDecoder.h"

#include <FLAC/stream_decoder.h>
#include <cstring>

namespace orbalon {

namespace {

FlacDecoder& Of(void* data) {
    return *static_cast<FlacDecoder*>(data);
}

// On entry *bytes is the room in the buffer, on return the number of bytes delivered. A failed
// read aborts decoding, while zero bytes mean the end of the file.
FLAC__StreamDecoderReadStatus OnRead(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                     std::size_t* bytes, void* data) {
    const long long done = Of(data).cursor().read(buffer, *bytes);
    if (done < 0)
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    *bytes = static_cast<std::size_t>(done);
    return done == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                     : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderSeekStatus OnSeek(const FLAC__StreamDecoder*, FLAC__uint64 offset, void* data) {
    // The range is tested before the cast, since a larger unsigned offset would turn negative.
    return offset <= static_cast<FLAC__uint64>(INT64_MAX) &&
                   Of(data).cursor().seek(static_cast<std::int64_t>(offset), SEEK_SET)
               ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
               : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
}

FLAC__StreamDecoderTellStatus OnTell(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* data) {
    *offset = Of(data).cursor().tell();
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus OnLength(const FLAC__StreamDecoder*, FLAC__uint64* length,
                                         void* data) {
    *length = Of(data).cursor().size();
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool OnEof(const FLAC__StreamDecoder*, void* data) {
    return Of(data).cursor().atEnd();
}

FLAC__StreamDecoderWriteStatus OnWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                       const FLAC__int32* const buffer[], void* data) {
    Of(data).takeFrame(buffer, frame->header.blocksize, frame->header.bits_per_sample);
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void OnMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* data) {
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    const auto& info = metadata->data.stream_info;
    Of(data).noteStreamInfo(static_cast<long>(info.sample_rate), static_cast<int>(info.channels),
                            info.bits_per_sample, info.total_samples);
}

// Damage is expected in a collection; the stream ends where decoding can no longer go on.
void OnError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

// Scales by shifting to the top 16 bits: at 24 bits 8388607 >> 8 gives 32767, at 8 bits -128 << 8
// gives -32768. Extra low bits are dropped without rounding.
std::int16_t To16Bits(std::int32_t sample, unsigned bits) {
    return static_cast<std::int16_t>(bits >= 16 ? sample >> (bits - 16) : sample << (16 - bits));
}

} // namespace

// The cursor keeps a reference, so it is given the member file_, not the parameter that was moved
// from.
FlacDecoder::FlacDecoder(ReadOnlyFile file) : file_(std::move(file)), cursor_(file_) {}

FlacDecoder::~FlacDecoder() {
    if (decoder_)
        FLAC__stream_decoder_delete(decoder_);
}

std::unique_ptr<FlacDecoder> FlacDecoder::Open(ReadOnlyFile file, std::string& why) {
    std::unique_ptr<FlacDecoder> flac(new FlacDecoder(std::move(file)));
    flac->decoder_ = FLAC__stream_decoder_new();
    if (!flac->decoder_) {
        why = "out of memory";
        return nullptr;
    }
    // Reading the metadata here makes OnMetadata fill in format_ before the rate and channel
    // checks below. Every early return frees the decoder through the destructor.
    if (FLAC__stream_decoder_init_stream(flac->decoder_, OnRead, OnSeek, OnTell, OnLength, OnEof,
                                         OnWrite, OnMetadata, OnError,
                                         flac.get()) != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !FLAC__stream_decoder_process_until_end_of_metadata(flac->decoder_) ||
        flac->format_.rate <= 0) {
        why = "a damaged FLAC stream";
        return nullptr;
    }
    if (flac->format_.channels > 2) {
        why = "a FLAC stream of " + std::to_string(flac->format_.channels) +
              " channels (only mono and stereo are played)";
        return nullptr;
    }
    return flac;
}

void FlacDecoder::noteStreamInfo(long rate, int channels, unsigned bits,
                                 std::uint64_t totalFrames) {
    format_ = {rate, channels};
    bitsPerSample_ = bits;
    totalFrames_ = totalFrames;
}

// Called from inside libFLAC's decoding and seeking. The limit of 1 to 32 bits also keeps the
// shifts in To16Bits within 0 to 16.
void FlacDecoder::takeFrame(const std::int32_t* const channels[], unsigned frames, unsigned bits) {
    // A frame that does not fit the stream's own description is damage: the sound ends before it.
    if (bits != bitsPerSample_ || bits == 0 || bits > 32) {
        ended_ = true;
        return;
    }
    // libFLAC delivers one array per channel; stereo is woven into left 0, right 0, left 1, right
    // 1.
    for (unsigned f = 0; f < frames; ++f)
        for (int c = 0; c < format_.channels; ++c)
            waiting_.push_back(To16Bits(channels[c][f], bits));
}

bool FlacDecoder::decodeMore() {
    waiting_.clear();
    waitingRead_ = 0;
    // Repeated because a single step may yield no sound. The states from END_OF_STREAM upwards are
    // the end and the errors. Sound already in waiting_ is still returned when the same step sets
    // ended_.
    while (!ended_ && waiting_.empty()) {
        if (!FLAC__stream_decoder_process_single(decoder_) ||
            FLAC__stream_decoder_get_state(decoder_) >= FLAC__STREAM_DECODER_END_OF_STREAM)
            ended_ = true;
    }
    return !waiting_.empty();
}

std::size_t FlacDecoder::read(std::span<char> buffer) {
    const std::size_t frameBytes = format_.bytesPerFrame();
    // Rounded down to whole frames: for stereo, at 4 bytes a frame, a buffer of 4099 bytes takes
    // at most 4096.
    const std::size_t wanted = buffer.size() / frameBytes * frameBytes;
    std::size_t filled = 0;
    // decodeMore() empties waiting_, so it may run only once everything there has been copied. The
    // result falls short of wanted only when the stream has ended.
    while (filled < wanted && (waitingRead_ < waiting_.size() || decodeMore())) {
        const std::size_t count =
            std::min((wanted - filled) / sizeof(std::int16_t), waiting_.size() - waitingRead_);
        std::memcpy(buffer.data() + filled, waiting_.data() + waitingRead_,
                    count * sizeof(std::int16_t));
        waitingRead_ += count;
        filled += count * sizeof(std::int16_t);
    }
    return filled;
}

void FlacDecoder::seek(std::int64_t frame) {
    // Cleared before the library seeks, not after: seek_absolute itself delivers the sound at the
    // target through OnWrite, and clearing later would lose it.
    waiting_.clear();
    waitingRead_ = 0;
    // A total of 0 means the length is unknown, and then only libFLAC can refuse the place. A
    // refused seek leaves the stream ended.
    if (frame < 0 || (totalFrames_ > 0 && static_cast<std::uint64_t>(frame) >= totalFrames_) ||
        !FLAC__stream_decoder_seek_absolute(decoder_, static_cast<FLAC__uint64>(frame))) {
        ended_ = true;
        return;
    }
    ended_ = false;
}

// 441000 frames at 44100 Hz give 10000000; an unknown total gives 0. FLAC stores the total in 36
// bits, so the product fits in 64, and Open() has refused a rate of 0.
std::int64_t FlacDecoder::lengthMicroseconds() {
    return static_cast<std::int64_t>(totalFrames_ * 1'000'000 /
                                     static_cast<std::uint64_t>(format_.rate));
}

} // namespace orbalon
