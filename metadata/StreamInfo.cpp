/*
 * Finds a track's codec, sampling rate, bit rate and length. Under the desktop rules
 * ReadStreamInfo first tries the FLAC and Ogg signatures; anything else goes to the MPEG reader by
 * path. The FLAC and Ogg readers collect a rate, a sample count and a byte count, which Averaged
 * turns into length and bit rate.
 */
#include "metadata/StreamInfo.h"

#include "metadata/ByteSource.h"
#include "metadata/FlacFile.h"
#include "metadata/MP3Info.h"
#include "metadata/OggFile.h"
#include "metadata/TrackInfoText.h"
#include "platform/FileSystem.h"

#include <cmath>

namespace orbalon {

namespace {

// The average over the stream's bytes and its length.
StreamInfo Averaged(std::string codec, std::uint32_t rate, std::uint64_t samples,
                    std::uint64_t streamBytes) {
    StreamInfo info{std::move(codec), rate, 0, 0};
    // Guards the divisions below: a stream of unknown length keeps its codec and rate.
    if (samples == 0 || rate == 0)
        return info;
    const double seconds = static_cast<double>(samples) / rate;
    info.lengthMicroseconds = static_cast<std::int64_t>(std::llround(seconds * 1e6));
    // 441000 samples at 44100 Hz last 10 s, so 1000000 bytes average 800 kbit/s.
    const double kbps = std::round(static_cast<double>(streamBytes) * 8 / seconds / 1000);
    // A few samples in a huge file can exceed 32 bits, where the cast would be undefined.
    info.bitRate = kbps > 1e9 ? 0 : static_cast<std::uint32_t>(kbps);
    return info;
}

std::optional<StreamInfo> FlacStream(ByteSource& bytes) {
    std::optional<flac::StreamParameters> stream;
    const auto audioAt = flac::WalkBlocks(
        bytes,
        [](std::uint8_t type, std::uint32_t length) -> std::size_t {
            return type == flac::StreamInfo ? length : 0;
        },
        [&stream](std::uint8_t, std::span<const std::uint8_t> block) {
            stream = flac::ParseStreamInfo(block);
            return true;
        });
    if (!stream || !audioAt)
        return std::nullopt;
    // Metadata ahead of the audio, such as pictures, stays out of the average.
    return Averaged("FLAC", stream->sampleRate, stream->totalSamples, bytes.Size() - *audioAt);
}

std::optional<StreamInfo> OggStream(ByteSource& bytes) {
    const auto headers = ogg::ReadHeaders(bytes, 0);
    if (!headers)
        return std::nullopt;
    const auto stream = ogg::ParseIdentification(headers->codec, headers->identification);
    if (!stream)
        return std::nullopt;
    // The pre-skip is taken off the granule: 480312 less 312 leaves 480000, 10 s at 48 kHz. A
    // granule not above it gives 0 instead of wrapping round.
    const auto granule = ogg::LastGranulePosition(bytes, headers->serial);
    const std::uint64_t samples =
        granule && *granule > stream->preSkip ? *granule - stream->preSkip : 0;
    return Averaged(headers->codec == ogg::Codec::Opus ? "Opus" : "Vorbis", stream->sampleRate,
                    samples, bytes.Size());
}

std::optional<StreamInfo> MpegStream(const std::string& path) {
    TMP3Info info;
    info.Filename = path;
    // Get returns true on failure.
    if (info.Get())
        return std::nullopt;
    return StreamInfo{MpegVersionText(info.MPEGver, info.Layer), info.Frequency, info.BitRate, 0};
}

} // namespace

std::optional<StreamInfo> ReadDesktopStreamInfo(ByteSource& bytes) {
    if (flac::IsFlac(bytes))
        return FlacStream(bytes);
    if (ogg::IsOgg(bytes))
        return OggStream(bytes);
    return std::nullopt;
}

std::optional<StreamInfo> ReadStreamInfo(const std::string& path, CollectionRules rules) {
    // ReadOnlyFile would throw for a missing file, so that case goes on to MpegStream.
    if (rules == CollectionRules::Desktop && FileExists(path)) {
        const ReadOnlyFile file(path);
        FileBytes bytes(file);
        if (flac::IsFlac(bytes) || ogg::IsOgg(bytes))
            return ReadDesktopStreamInfo(bytes);
    }
    return MpegStream(path);
}

} // namespace orbalon
