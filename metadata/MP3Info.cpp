#include "metadata/MP3Info.h"

#include "metadata/ByteSource.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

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
// reserved. MPEG-2.5 has no row of its own: it reads as version 2 at half these rates.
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

// Both version bits of header byte 1 (...xx...) clear: the MPEG-2.5 extension.
bool IsMpeg25(std::uint8_t byte1) {
    return (byte1 & 0x18) == 0;
}

bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
    return at + tag.size() <= bytes.size() &&
           std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

struct StreamCounts {
    std::uint32_t frames = 0;
    std::uint32_t bytes = 0;
};

constexpr std::size_t kHeaderBytes = 4;

// A Xing/Info header follows the frame header, its CRC and the Layer III side information.
std::size_t XingOffset(std::span<const std::uint8_t> frame) {
    const bool version1 = (frame[1] & 0x08) != 0;
    const bool mono = (frame[3] >> 6) == 3; // xx......: channel mode 3 is one channel
    const bool protectedByCrc = (frame[1] & 0x01) == 0;
    const std::size_t sideInfo = version1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return kHeaderBytes + (protectedByCrc ? 2 : 0) + sideInfo;
}

std::optional<StreamCounts> XingCounts(std::span<const std::uint8_t> frame) {
    constexpr std::uint32_t kFramesField = 0x1;
    constexpr std::uint32_t kBytesField = 0x2;
    // "Info" is the same header written into a constant-rate stream: its frame's own rate is
    // the stream's, and its counts, which take in the header frame, would put it a little off.
    const std::size_t at = XingOffset(frame);
    if (!HasTag(frame, at, "Xing") || at + 16 > frame.size())
        return std::nullopt;
    const std::uint32_t fields = BigEndian32(frame, at + 4);
    if ((fields & kFramesField) == 0 || (fields & kBytesField) == 0)
        return std::nullopt;
    return StreamCounts{BigEndian32(frame, at + 8), BigEndian32(frame, at + 12)};
}

// A VBRI header stands 32 bytes after the frame header whatever the channels: its tag, then
// version, delay and quality (two bytes each), the byte count and the frame count.
std::optional<StreamCounts> VbriCounts(std::span<const std::uint8_t> frame) {
    constexpr std::size_t at = kHeaderBytes + 32;
    if (!HasTag(frame, at, "VBRI") || at + 18 > frame.size())
        return std::nullopt;
    return StreamCounts{BigEndian32(frame, at + 14), BigEndian32(frame, at + 10)};
}

unsigned SamplesPerFrame(const FrameHeader& header) {
    if (header.Layer == 1)
        return 384;
    return header.Layer == 3 && header.MPEGver == 2 ? 576 : 1152;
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
    if (IsMpeg25(byte1))
        h.Frequency /= 2;
    return h;
}

std::optional<std::uint64_t> SearchStart(std::span<const std::uint8_t> head) {
    if (head.size() < 3)
        return std::nullopt;
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
        if (head.size() < kHeadBytes)
            return std::nullopt;
        return kHeadBytes + SevenBitSize(head, 6);
    }
    if (IsFrameStart(head[0], head[1]))
        return 0;
    // Bytes 1 and 2 are passed over: a frame cannot begin inside the three bytes just examined.
    return 3;
}

std::optional<FrameHeader> FindFrameHeader(std::span<const std::uint8_t> window) {
    const auto at = FindFrameStart(window);
    if (!at)
        return std::nullopt;
    return DecodeFrameHeader(window[*at + 1], window[*at + 2]);
}

std::optional<std::size_t> FindFrameStart(std::span<const std::uint8_t> window) {
    const std::size_t last = std::min(window.size(), kSearchWindow - 1);
    for (std::size_t i = 0; i < last; ++i) {
        if (i + 1 >= window.size())
            return std::nullopt;
        if (!IsFrameStart(window[i], window[i + 1]))
            continue;
        if (i + 2 >= window.size() || !DecodeFrameHeader(window[i + 1], window[i + 2]))
            return std::nullopt;
        return i;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> AverageBitRate(std::span<const std::uint8_t> frame,
                                            const FrameHeader& header) {
    if (frame.size() < kHeaderBytes)
        return std::nullopt;
    auto counts = header.Layer == 3 ? XingCounts(frame) : std::nullopt;
    if (!counts)
        counts = VbriCounts(frame);
    if (!counts || counts->frames == 0)
        return std::nullopt;
    // bits / seconds / 1000, rounded: bytes * 8 * rate / (frames * samples) / 1000.
    const double kbps = 8.0 * counts->bytes * header.Frequency /
                        (static_cast<double>(counts->frames) * SamplesPerFrame(header)) / 1000.0;
    const double rounded = std::round(kbps);
    if (rounded < 1 || rounded > std::numeric_limits<std::uint16_t>::max())
        return std::nullopt;
    return static_cast<std::uint16_t>(rounded);
}

namespace {

// An "Info" header is a constant-rate stream's: some encoders write its frame at the lowest rate
// that holds it (64 kbit/s in a 128 kbit/s stream), so the stream's rate is the next frame's.
bool HoldsInfoHeader(std::span<const std::uint8_t> frame, const FrameHeader& header) {
    return header.Layer == 3 && frame.size() >= kHeaderBytes &&
           HasTag(frame, XingOffset(frame), "Info");
}

// The Layer III frame's length, header included: 144 (MPEG-1) or 72 bytes per kbit/s and Hz,
// and one more when its padding bit (......x. of the third byte) is set.
std::uint64_t InfoFrameBytes(std::span<const std::uint8_t> frame, const FrameHeader& header) {
    const std::uint64_t perRate = header.MPEGver == 1 ? 144'000 : 72'000;
    return perRate * header.BitRate / header.Frequency + ((frame[2] >> 1) & 1);
}

// The bit rate of the frame at offset when it is one of the same stream.
template <typename Read>
std::optional<std::uint16_t> NextFrameBitRate(const FrameHeader& header, std::uint64_t offset,
                                              Read& read) {
    std::array<std::uint8_t, kHeaderBytes> next{};
    if (read(offset, std::span(next)) < next.size() || next[0] != 0xFF || (next[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const auto decoded = DecodeFrameHeader(next[1], next[2]);
    if (!decoded || decoded->MPEGver != header.MPEGver || decoded->Layer != header.Layer ||
        decoded->Frequency != header.Frequency)
        return std::nullopt;
    return decoded->BitRate;
}

// The search reads a file of size bytes through read(offset, into), which fills into from offset
// and gives the count filled, fewer only at the end of the file.

// The header of the frame at offset, its bit rate the stream's average when the frame holds a
// variable-rate header. The frame's first kFrameProbe bytes come from those already read when
// they hold them, else they are read again.
template <typename Read>
FrameHeader WithStreamBitRate(FrameHeader header, std::uint64_t size, std::uint64_t offset,
                              std::span<const std::uint8_t> frame, Read& read) {
    std::array<std::uint8_t, kFrameProbe> again{};
    if (frame.size() < kFrameProbe && offset + frame.size() < size)
        frame = std::span(again.data(), read(offset, std::span(again)));
    if (HoldsInfoHeader(frame, header))
        header.BitRate = NextFrameBitRate(header, offset + InfoFrameBytes(frame, header), read)
                             .value_or(header.BitRate);
    else
        header.BitRate = AverageBitRate(frame, header).value_or(header.BitRate);
    return header;
}

// The first frame in bytes read from offset on.
template <typename Read>
std::optional<FrameHeader> FrameIn(std::span<const std::uint8_t> bytes, std::uint64_t size,
                                   std::uint64_t offset, Read& read) {
    const auto at = FindFrameStart(bytes);
    if (!at)
        return std::nullopt;
    const auto frame = bytes.subspan(*at);
    return WithStreamBitRate(*DecodeFrameHeader(frame[1], frame[2]), size, offset + *at, frame,
                             read);
}

// The usual file has its frame right at the search start: a frame's first bytes are read there,
// and the whole window only when they hold no frame start.
template <typename Read>
std::optional<FrameHeader> FirstFrameHeaderRead(std::uint64_t size, Read read) {
    std::array<std::uint8_t, kFrameProbe> head{};
    const std::size_t headSize = read(0, std::span(head));
    const auto start = SearchStart(std::span(head.data(), headSize));
    if (!start || *start >= size)
        return std::nullopt;
    if (*start == 0)
        return FrameIn(std::span(head.data(), headSize), size, 0, read);
    std::array<std::uint8_t, kSearchRead> window{};
    std::size_t got = read(*start, std::span(window).first(kFrameProbe));
    if (auto found = FrameIn(std::span(window.data(), got), size, *start, read))
        return found;
    if (got < kFrameProbe)
        return std::nullopt;
    got += read(*start + got, std::span(window).subspan(got));
    return FrameIn(std::span(window.data(), got), size, *start, read);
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
