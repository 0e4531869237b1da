#include "catalogue/CoverHeader.h"

#include <cstddef>
#include <cstdint>

namespace orbalon {

namespace {

using Outcome = CoverHeader::Outcome;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";
// After the signature: the image header's length (4 bytes), "IHDR", width and height (4 each).
constexpr std::size_t kPngChunkTypeAt = 12;
constexpr std::size_t kPngWidthAt = 16;
constexpr std::size_t kPngSizeEnd = 24;

// JPEG markers are 0xFF and a code; the codes 0xC0 to 0xCF start a frame (its header holds the
// size) except DHT 0xC4, JPG 0xC8 and DAC 0xCC. Markers 0xD0 to 0xD8 and 0x01 stand alone;
// every other one is followed by a two-byte length that counts itself.
constexpr unsigned kStartOfScan = 0xDA;
constexpr unsigned kEndOfImage = 0xD9;
// A frame header from its length on: the length (2 bytes), the sample precision (1), the height
// and the width (2 each).
constexpr std::size_t kFrameHeightAt = 3;
constexpr std::size_t kFrameWidthAt = 5;
constexpr std::size_t kFrameSizeEnd = 7;

unsigned ByteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | ByteAt(bytes, at + i);
    return value;
}

bool StartsFrame(unsigned code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

bool StandsAlone(unsigned code) {
    return code == 0x01 || (code >= 0xD0 && code <= 0xD8);
}

CoverHeader Found(std::uint32_t width, std::uint32_t height) {
    // PNG sizes run to 2^31 - 1, JPEG ones to 65535: both fit an int.
    return {Outcome::Found, {int(width), int(height)}};
}

CoverHeader PngHeader(std::string_view head) {
    if (head.size() < kPngSizeEnd)
        return {Outcome::NeedMore, {}};
    if (head.substr(kPngChunkTypeAt, 4) != "IHDR")
        return {};
    const std::uint32_t width = BigEndian(head, kPngWidthAt, 4);
    const std::uint32_t height = BigEndian(head, kPngWidthAt + 4, 4);
    if (width > INT32_MAX || height > INT32_MAX)
        return {};
    return Found(width, height);
}

CoverHeader JpegHeader(std::string_view head) {
    std::size_t at = 2; // past the start of image
    for (;;) {
        if (at >= head.size())
            return {Outcome::NeedMore, {}};
        if (ByteAt(head, at) != 0xFF)
            return {};
        // Any number of 0xFF may pad before a marker's code.
        while (at < head.size() && ByteAt(head, at) == 0xFF)
            ++at;
        if (at >= head.size())
            return {Outcome::NeedMore, {}};
        const unsigned code = ByteAt(head, at++);
        if (code == kStartOfScan || code == kEndOfImage)
            return {}; // no frame before the picture data
        if (StandsAlone(code))
            continue;
        if (at + (StartsFrame(code) ? kFrameSizeEnd : 2) > head.size())
            return {Outcome::NeedMore, {}};
        if (StartsFrame(code))
            return Found(BigEndian(head, at + kFrameWidthAt, 2),
                         BigEndian(head, at + kFrameHeightAt, 2));
        const std::uint32_t length = BigEndian(head, at, 2);
        if (length < 2)
            return {};
        at += length;
    }
}

} // namespace

CoverHeader ReadCoverHeader(std::string_view head) {
    if (head.size() < 2)
        return {Outcome::NeedMore, {}};
    if (head.starts_with("\xFF\xD8"))
        return JpegHeader(head);
    if (kPngSignature.starts_with(head.substr(0, kPngSignature.size())))
        return head.size() < kPngSignature.size() ? CoverHeader{Outcome::NeedMore, {}}
                                                  : PngHeader(head);
    return {};
}

} // namespace orbalon
