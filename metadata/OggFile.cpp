/*
 * Walks the pages of an Ogg file from byte 0 and joins their segments into the first two packets
 * of one stream, then reads what those packets state. ReadHeaders takes the serial of the first
 * page, hands the pages that carry it to PacketGather, and settles the codec from the finished
 * first packet before it checks the second. The serial it returns lets LastGranulePosition pick
 * that stream's pages out of the file's tail, and the identification packet is what
 * ParseIdentification takes.
 */
#include "metadata/OggFile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orbalon::ogg {

namespace {

constexpr std::size_t kPageHeaderBytes = 27;
constexpr std::size_t kSegmentCountAt = 26;
constexpr std::size_t kGranuleAt = 6;
constexpr std::size_t kSerialAt = 14;
constexpr std::uint8_t kFullSegment = 255;
// The header packets come first; a stream whose first pages hold none ends the search here.
constexpr std::size_t kMaxHeaderPages = 256;
// The last page of a stream lies within its largest possible size of the file's end.
constexpr std::size_t kLastPagesBytes = 65'536 + kPageHeaderBytes + 255;
// An identification packet is some tens of bytes; the channel mapping of Opus adds at most 257.
constexpr std::size_t kMaxIdentificationBytes = 1024;
// In Ogg, a granule position with all bits set marks a page on which no packet ends, so it is not
// a position.
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};

// The hex escape stops at the "v", which is no hex digit, so the signature is 7 bytes: the packet
// type, then the name.
constexpr std::string_view kVorbisIdentification = "\x01vorbis";
constexpr std::string_view kVorbisComments = "\x03vorbis";
constexpr std::string_view kOpusIdentification = "OpusHead";
constexpr std::string_view kOpusComments = "OpusTags";

bool Opens(std::span<const std::uint8_t> bytes, std::string_view signature) {
    return bytes.size() >= signature.size() && AsChars(bytes.first(signature.size())) == signature;
}

// Gathers the first two packets of one stream from its pages, each cut after its limit.
class PacketGather {
public:
    explicit PacketGather(std::size_t maxSecondBytes)
        : limits_{kMaxIdentificationBytes, maxSecondBytes} {}

    // Takes in one page's segments; the segment table and the page's data.
    void Page(std::span<const std::uint8_t> lacing, ByteSource& bytes, std::uint64_t dataAt) {
        for (const std::uint8_t segment : lacing) {
            // The page that ends the second packet may go on with further packets; without this
            // check current_ would index past packets_.
            if (Done())
                return;
            auto& packet = packets_[current_];
            // A packet at its limit has room 0: its segments are still counted, so that its end is
            // found, but no longer read.
            const std::size_t room = limits_[current_] - std::min(limits_[current_], packet.size());
            const std::size_t take = std::min<std::size_t>(segment, room);
            if (take > 0) {
                const auto data = bytes.View(dataAt, take);
                packet.insert(packet.end(), data.begin(), data.end());
            }
            // Steps by the whole segment, not by take, so that the next one is found even when
            // this one was cut.
            dataAt += segment;
            // A segment under 255 ends a packet: 300 bytes are laced 255, 45, and 510 bytes 255,
            // 255, 0. After a full segment current_ stays, so a packet can run on into the
            // stream's next page.
            if (segment < kFullSegment)
                ++current_;
        }
    }
    bool Done() const { return current_ >= packets_.size(); }
    std::vector<std::uint8_t>& Packet(std::size_t i) { return packets_[i]; }

private:
    std::array<std::size_t, 2> limits_;
    std::array<std::vector<std::uint8_t>, 2> packets_;
    std::size_t current_ = 0;
};

std::optional<Codec> CodecOf(std::span<const std::uint8_t> identification) {
    if (Opens(identification, kVorbisIdentification))
        return Codec::Vorbis;
    if (Opens(identification, kOpusIdentification))
        return Codec::Opus;
    return std::nullopt;
}

} // namespace

bool IsOgg(ByteSource& bytes) {
    return AsChars(bytes.View(0, 4)) == "OggS";
}

std::optional<Headers> ReadHeaders(ByteSource& bytes, std::size_t maxCommentBytes) {
    // The codec is unknown until the first packet is complete, so the limit leaves room for the
    // longer signature, 8 bytes against 7.
    const std::string_view longestSignature = kOpusComments;
    PacketGather gather(maxCommentBytes + longestSignature.size());
    std::optional<std::uint32_t> serial;
    std::uint64_t pos = 0;
    for (std::size_t pages = 0; pages < kMaxHeaderPages && !gather.Done(); ++pages) {
        const auto header = bytes.View(pos, kPageHeaderBytes);
        if (header.size() < kPageHeaderBytes || !Opens(header, "OggS"))
            return std::nullopt;
        const std::uint32_t pageSerial = LittleEndian32(header, kSerialAt);
        const std::size_t segments = header[kSegmentCountAt];
        const auto table = bytes.View(pos + kPageHeaderBytes, segments);
        if (table.size() < segments)
            return std::nullopt;
        // The table is copied because Page asks the same source for more views while it goes
        // through the segments.
        const std::vector<std::uint8_t> lacing(table.begin(), table.end());
        const std::uint64_t dataAt = pos + kPageHeaderBytes + segments;
        std::uint64_t dataBytes = 0;
        for (const std::uint8_t segment : lacing)
            dataBytes += segment;
        if (!serial)
            serial = pageSerial;
        if (pageSerial == *serial)
            gather.Page(lacing, bytes, dataAt);
        // Pages of other streams are stepped over by the same sum: a page at 0 with one segment of
        // 30 bytes puts the next at 27 + 1 + 30 = 58.
        pos = dataAt + dataBytes;
    }
    if (!gather.Done())
        return std::nullopt;
    const auto codec = CodecOf(gather.Packet(0));
    if (!codec)
        return std::nullopt;
    // Both packets must belong to the same codec: an Opus comment packet after a Vorbis
    // identification is refused.
    const std::string_view signature = *codec == Codec::Vorbis ? kVorbisComments : kOpusComments;
    auto& comments = gather.Packet(1);
    if (!Opens(comments, signature))
        return std::nullopt;
    comments.erase(comments.begin(),
                   comments.begin() + static_cast<std::ptrdiff_t>(signature.size()));
    return Headers{*codec, *serial, std::move(gather.Packet(0)), std::move(comments)};
}

std::optional<std::uint64_t> LastGranulePosition(ByteSource& bytes, std::uint32_t serial) {
    const std::uint64_t size = bytes.Size();
    const std::uint64_t from = size - std::min<std::uint64_t>(size, kLastPagesBytes);
    const auto tail = bytes.View(from, static_cast<std::size_t>(size - from));
    // Goes backwards, so the first match is the last page. The test comes before the decrement: at
    // runs from size - 1 down to 0, and an empty tail is never entered.
    for (std::size_t at = tail.size(); at-- > 0;) {
        const auto page = tail.subspan(at);
        if (page.size() < kPageHeaderBytes || !Opens(page, "OggS") || page[4] != 0)
            continue;
        const std::uint64_t granule = LittleEndian64(page, kGranuleAt);
        if (LittleEndian32(page, kSerialAt) == serial && granule != kNoGranule)
            return granule;
    }
    return std::nullopt;
}

std::optional<StreamParameters> ParseIdentification(Codec codec,
                                                    std::span<const std::uint8_t> packet) {
    // Vorbis: signature, version (4 bytes), channels (1), rate (4). Opus: signature, version (1),
    // channels (1), pre-skip (2), the source's rate (4).
    constexpr std::size_t kVorbisRateAt = 12;
    constexpr std::size_t kOpusPreSkipAt = 10;
    constexpr std::uint32_t kOpusRate = 48'000;
    if (codec == Codec::Vorbis) {
        // The size is tested before the rate is read, and a rate of 0 counts as no parameters.
        if (packet.size() < kVorbisRateAt + 4 || LittleEndian32(packet, kVorbisRateAt) == 0)
            return std::nullopt;
        return StreamParameters{LittleEndian32(packet, kVorbisRateAt), 0};
    }
    if (packet.size() < kOpusPreSkipAt + 2)
        return std::nullopt;
    // The pre-skip is 16 bits, low byte first: 0x38, 0x01 gives 0x0138, or 312 samples.
    return StreamParameters{kOpusRate, std::uint32_t{packet[kOpusPreSkipAt]} |
                                           (std::uint32_t{packet[kOpusPreSkipAt + 1]} << 8)};
}

} // namespace orbalon::ogg
