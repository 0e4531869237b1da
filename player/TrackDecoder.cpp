#include "player/TrackDecoder.h"

#include "platform/FileSystem.h"
#include "player/FlacDecoder.h"
#include "player/Mp3Decoder.h"
#include "player/OpusDecoder.h"
#include "player/VorbisDecoder.h"

#include <array>
#include <optional>

namespace orbalon {

namespace {

enum class Container { Flac, Vorbis, Opus, Other };

constexpr std::size_t kId3HeaderBytes = 10;
// Enough for the header of an Ogg page with the longest segment table and the start of its first
// packet.
constexpr std::size_t kHeadBytes = 27 + 255 + 8;

// The n bytes at at, fewer (or none) where the head ends.
std::string_view Text(std::string_view head, std::size_t at, std::size_t n) {
    return at < head.size() ? head.substr(at, n) : std::string_view();
}

// Where the sound begins: after an ID3v2 tag, which taggers also put before FLAC streams.
std::uint64_t SoundStart(const ReadOnlyFile& file) {
    std::array<unsigned char, kId3HeaderBytes> header{};
    if (file.readAt(0, header.data(), header.size()) < header.size() || header[0] != 'I' ||
        header[1] != 'D' || header[2] != '3')
        return 0;
    const std::uint64_t size = (std::uint64_t{header[6]} & 0x7f) << 21 |
                               (std::uint64_t{header[7]} & 0x7f) << 14 |
                               (std::uint64_t{header[8]} & 0x7f) << 7 | (header[9] & 0x7f);
    // A footer follows the tag when its flag says so.
    return kId3HeaderBytes + size + ((header[5] & 0x10) ? kId3HeaderBytes : 0);
}

Container ContainerOf(const ReadOnlyFile& file) {
    std::array<char, kHeadBytes> bytes{};
    const std::string_view head(bytes.data(),
                                file.readAt(SoundStart(file), bytes.data(), bytes.size()));
    if (Text(head, 0, 4) == "fLaC")
        return Container::Flac;
    // An Ogg page: its header of 27 bytes and the segment table, then the first packet, which
    // names the codec.
    if (head.size() < 28 || Text(head, 0, 4) != "OggS")
        return Container::Other;
    const std::size_t packet = 27 + static_cast<unsigned char>(head[26]);
    if (Text(head, packet, 8) == "OpusHead")
        return Container::Opus;
    if (Text(head, packet, 7) == "\x01vorbis")
        return Container::Vorbis;
    return Container::Other;
}

// The decoder of the container, or why it cannot be played.
std::unique_ptr<TrackDecoder> OpenOf(Container container, ReadOnlyFile file, std::string& why) {
    switch (container) {
    case Container::Flac:
        return FlacDecoder::Open(std::move(file), why);
    case Container::Vorbis:
        return VorbisDecoder::Open(std::move(file), why);
    case Container::Opus:
        return OpusDecoder::Open(std::move(file), why);
    case Container::Other:
        break;
    }
    // libmpg123 finds MPEG audio after any junk before it; what holds none is no sound file this
    // player knows.
    auto mp3 = Mp3Decoder::Open(std::move(file));
    if (!mp3)
        why = "not a sound file of a known format (MP3, FLAC, Ogg Vorbis or Opus)";
    return mp3;
}

} // namespace

DecoderOpening OpenTrackDecoder(std::string_view path) {
    std::optional<ReadOnlyFile> file;
    Container container = Container::Other;
    try {
        file.emplace(path);
        container = ContainerOf(*file);
    } catch (const FileError& error) {
        return {nullptr, error.what()};
    }
    DecoderOpening opening;
    opening.decoder = OpenOf(container, std::move(*file), opening.why);
    return opening;
}

} // namespace orbalon
