#include "metadata/MP3Info.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <array>

namespace orbalon {

namespace mpeg {

namespace {

// kbit/s by version (1, 2), layer (1-3) and bit-rate index, the index being bits 7-4 of header
// byte 2 (xxxx....). Index 0 (free format) and 15 have no entry. MPEG-2 Layers II and III share
// one row.
constexpr std::array<std::array<std::array<std::uint16_t, 15>, 3>, 2> BitRateTable{{
    {{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    }},
    {{
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    }},
}};

// Hz by version (1, 2) and frequency index, bits 3-2 of header byte 2 (....xx..); index 3 is
// reserved. MPEG-2.5 has no row of its own: it reads as version 2.
constexpr std::array<std::array<std::uint16_t, 3>, 2> FrequencyTable{{
    {44100, 48000, 32000},
    {22050, 24000, 16000},
}};

constexpr std::uint8_t kSyncByte = 0xFF;
// The top three bits of header byte 1 (xxx.....) finish the 11-bit frame sync.
constexpr std::uint8_t kSyncRest = 0xE0;

bool IsFrameStart(std::uint8_t byte0, std::uint8_t byte1) {
    return byte0 == kSyncByte && (byte1 & kSyncRest) == kSyncRest;
}

std::uint64_t Id3v2TagSize(std::span<const std::uint8_t> head) {
    // Each size byte is taken whole, its top bit included, as the tag's writers were read here.
    return (std::uint64_t{head[6]} << 21) + (std::uint64_t{head[7]} << 14) +
           (std::uint64_t{head[8]} << 7) + head[9];
}

} // namespace

std::optional<FrameHeader> DecodeFrameHeader(std::uint8_t byte1, std::uint8_t byte2) {
    const bool version1 = (byte1 & 0x08) != 0;      // ....x...; bit 4 is not looked at
    const int layerCode = (byte1 >> 1) & 0x03;      // .....xx.: 3 = Layer I ... 1 = Layer III
    const int bitRateIndex = (byte2 >> 4) & 0x0F;   // xxxx....
    const int frequencyIndex = (byte2 >> 2) & 0x03; // ....xx..
    if (layerCode == 0 || bitRateIndex == 0 || bitRateIndex == 15 || frequencyIndex == 3)
        return std::nullopt;
    FrameHeader h;
    h.MPEGver = version1 ? 1 : 2;
    h.Layer = static_cast<std::uint8_t>(4 - layerCode);
    h.BitRate = BitRateTable[h.MPEGver - 1][h.Layer - 1][bitRateIndex];
    h.Frequency = FrequencyTable[h.MPEGver - 1][frequencyIndex];
    return h;
}

std::optional<std::uint64_t> SearchStart(std::span<const std::uint8_t> head) {
    if (head.size() < 3)
        return std::nullopt;
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
        if (head.size() < kHeadBytes)
            return std::nullopt;
        return kHeadBytes + Id3v2TagSize(head);
    }
    if (IsFrameStart(head[0], head[1]))
        return 0;
    // Bytes 1 and 2 are passed over: a frame cannot begin inside the three bytes just examined.
    return 3;
}

std::optional<FrameHeader> FindFrameHeader(std::span<const std::uint8_t> window) {
    const std::size_t last = std::min(window.size(), kSearchWindow - 1);
    for (std::size_t i = 0; i < last; ++i) {
        if (i + 1 >= window.size())
            return std::nullopt;
        if (!IsFrameStart(window[i], window[i + 1]))
            continue;
        if (i + 2 >= window.size())
            return std::nullopt;
        return DecodeFrameHeader(window[i + 1], window[i + 2]);
    }
    return std::nullopt;
}

namespace {

// A header right at the search start needs only its three bytes; the whole window is read only
// when they are not one, so that no audio is read beyond the header in the usual file.
constexpr std::size_t kProbeBytes = 3;

// The search over a file of size bytes, read through read(offset, into), which fills into from
// offset and gives the count filled, fewer only at the end of the file.
template <typename Read>
std::optional<FrameHeader> FirstFrameHeaderRead(std::uint64_t size, Read read) {
    std::array<std::uint8_t, kHeadBytes> head{};
    const std::size_t headSize = read(0, std::span(head));
    const auto start = SearchStart(std::span(head.data(), headSize));
    if (!start || *start >= size)
        return std::nullopt;
    if (*start == 0)
        return FindFrameHeader(std::span(head.data(), headSize));
    std::array<std::uint8_t, kSearchRead> window{};
    std::size_t got = read(*start, std::span(window).first(kProbeBytes));
    if (const auto h = FindFrameHeader(std::span(window.data(), got)))
        return h;
    if (got < kProbeBytes)
        return std::nullopt;
    got += read(*start + got, std::span(window).subspan(got));
    return FindFrameHeader(std::span(window.data(), got));
}

} // namespace

std::optional<FrameHeader> FirstFrameHeader(std::span<const std::uint8_t> file) {
    return FirstFrameHeaderRead(
        file.size(), [file](std::uint64_t offset, std::span<std::uint8_t> into) {
            const auto from = file.subspan(std::min<std::uint64_t>(offset, file.size()));
            const auto count = std::min(from.size(), into.size());
            std::copy_n(from.begin(), count, into.begin());
            return count;
        });
}

} // namespace mpeg

bool TMP3Info::Get() {
    if (!FileExists(Filename))
        return true;
    const ReadOnlyFile file(Filename);
    const auto header =
        mpeg::FirstFrameHeaderRead(file.size(), [&file](std::uint64_t offset, auto into) {
            return file.readAt(offset, into.data(), into.size());
        });
    if (!header)
        return true;
    MPEGver = header->MPEGver;
    Layer = header->Layer;
    Frequency = header->Frequency;
    BitRate = header->BitRate;
    return false;
}

} // namespace orbalon
