/*
 * Checks the PNG decoder, the choice of decoder by leading bytes, and the reading of a picture's
 * size from the start of its data. Whole pictures come from the fixtures, while the helpers here
 * assemble what a fixture would not give: a valid PNG header with no data behind it, and a JPEG
 * whose frame header lies far from the start. Since PNG is lossless, decoded colours are compared
 * exactly, and scaled results are held against ScaleRows run over the same pixels.
 */
#include "CoverPixels.h"
#include "JpegFixture.h"
#include "PngFixture.h"
#include "catalogue/CoverDecoder.h"
#include "catalogue/CoverDecoderPng.h"
#include "catalogue/CoverHeader.h"

#include <gtest/gtest.h>

using namespace orbalon;
using namespace catalogue_fixtures;

namespace {

// At 37 x 29 the largest values are 252, 84 and 64, so nothing wraps. In a 200 x 200 picture the
// red does: x = 199 gives 1393, stored as 113.
Rgb Gradient(int x, int y) {
    return {std::uint8_t(x * 7), std::uint8_t(y * 3), std::uint8_t((x + y) & 0xFF)};
}

// Three bytes per pixel, rows from the top without padding, which is the layout ScaleRows steps
// through.
std::vector<std::uint8_t> PixelsOf(int width, int height, Rgb (*pixel)(int, int)) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb p = pixel(x, y);
            pixels.insert(pixels.end(), {p.r, p.g, p.b});
        }
    }
    return pixels;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit with the low bit first. The term 0 -
// (crc & 1) is all ones or zero, so the polynomial is mixed in only when the bit shifted out was
// set.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0x89 would widen with its upper bits set and spoil
        // the rest of the sum; the cast prevents that.
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// The braces make a string of exactly four characters, zero bytes included: 13 becomes 00 00 00
// 0D.
std::string BigEndian32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG signature and a well-formed image header claiming width x height, nothing after.
std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    // The last five bytes need an explicit length because they contain zeros. Type aside, the
    // chunk holds 4 + 4 + 5 = 13 bytes, the length written in front of it; the checksum covers
    // type and data but not that length.
    const std::string chunk = "IHDR" + BigEndian32(width) + BigEndian32(height) +
                              std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    return std::string("\x89PNG\r\n\x1A\n") + BigEndian32(13) + chunk + BigEndian32(Crc32(chunk));
}

// A JPEG with count application segments of the largest size before its frame header.
std::string JpegWithLongHeader(const std::string& jpeg, int count) {
    // Each segment takes 65537 bytes, so with a count of 2 a cut at 70000 falls inside the second
    // one, before the frame header.
    std::string segments;
    for (int i = 0; i < count; ++i)
        segments += std::string("\xFF\xE1\xFF\xFF", 4) + std::string(0xFFFF - 2, 'x');
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

} // namespace

TEST(CoverPng, DecodesEveryKindToTheTargetSize) {
    struct Case {
        PngKind kind;
        int width, height, targetWidth, targetHeight;
    } cases[] = {
        {PngKind::Colour, 640, 480, 230, 230},     {PngKind::Colour, 1, 1, 230, 230},
        {PngKind::Colour, 500, 500, 1, 1},         {PngKind::Grey, 300, 300, 230, 230},
        {PngKind::Palette, 300, 300, 230, 230},    {PngKind::Deep, 300, 200, 230, 230},
        {PngKind::Interlaced, 333, 250, 230, 230}, {PngKind::Interlaced, 3, 2, 230, 230},
    };
    for (const auto& c : cases) {
        // A grey picture can hold only equal channels, so it gets a colour of its own.
        const Rgb colour = c.kind == PngKind::Grey ? Rgb{90, 90, 90} : Rgb{30, 140, 220};
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 " kind " + std::to_string(int(c.kind));
        const auto picture = DecodePngCover(MakeSolidPng(c.width, c.height, colour, c.kind),
                                            c.targetWidth, c.targetHeight);
        // Lossless, and a solid colour averages to itself.
        ExpectSolidPicture(picture, c.targetWidth, c.targetHeight, colour, 0, what);
    }
}

// Enlarging, shrinking and keeping the size must each match the scaler byte for byte. The three
// kinds share one expected result, so the way a file stores its pixels must not show in the cover.
TEST(CoverPng, ScaledExactlyAsTheDecodedPixelsAre) {
    const std::vector<std::uint8_t> pixels = PixelsOf(37, 29, Gradient);
    for (const PngKind kind : {PngKind::Colour, PngKind::Deep, PngKind::Interlaced}) {
        for (const auto& [tw, th] : {std::pair{230, 230}, {12, 9}, {37, 29}}) {
            const auto picture = DecodePngCover(MakePng(37, 29, Gradient, kind), tw, th);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->rgb, ScaleRows(37, 29, tw, th, pixels).rgb)
                << "kind " << int(kind) << " to " << tw << "x" << th;
        }
    }
}

// Shrunk to two pixels, the left one averages columns 0 to 49 and the right one columns 50 to 99,
// so each shows one half unmixed.
TEST(CoverPng, TransparencyShowsOnWhite) {
    const Rgb colour{30, 140, 220};
    const auto picture =
        DecodePngCover(MakeSolidPng(100, 10, colour, PngKind::LeftTransparent), 2, 1);
    ASSERT_TRUE(picture);
    ExpectNear(PixelAt(*picture, 0, 0), {255, 255, 255}, 0, "transparent half");
    ExpectNear(PixelAt(*picture, 1, 0), colour, 0, "opaque half");
}

// Unlike a JPEG cut short, which is shown as far as it goes, a PNG with missing or damaged data
// gives no picture at all.
TEST(CoverPng, BrokenPicturesNeverCrash) {
    const std::string good = MakePng(200, 200, Gradient);
    std::string damaged = good;
    // The damage starts well behind the signature and the image header, which end at byte 33, so
    // the decoder accepts the size and meets the fault only in what follows.
    for (std::size_t i = 100; i < 300; ++i)
        damaged[i] = '\x55';
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a PNG", "GIF89a not a png at all"},
        {"signature only", good.substr(0, 8)},
        {"header cut short", good.substr(0, 20)},
        {"data cut short", good.substr(0, good.size() / 2)},
        {"data damaged", damaged},
        {"no data after the header", PngHeaderClaiming(200, 200)},
        {"a header claiming 400 million pixels", PngHeaderClaiming(20000, 20000)},
        {"a header claiming no width", PngHeaderClaiming(0, 10)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DecodePngCover(c.bytes, 230, 230)) << c.what;
    // The undamaged bytes must still decode, or the failures above would prove nothing.
    EXPECT_TRUE(DecodePngCover(good, 230, 230));
}

TEST(CoverBytes, TellsJpegFromPngByTheirFirstBytes) {
    const std::string jpeg = MakeSolidJpeg(40, 40, {200, 10, 10});
    const std::string png = MakeSolidPng(40, 40, {10, 10, 200});
    struct Case {
        const char* what;
        std::string bytes;
        bool picture;
        Rgb colour;
    } cases[] = {
        {"JPEG", jpeg, true, {200, 10, 10}},
        {"PNG", png, true, {10, 10, 200}},
        {"a PNG behind other bytes", "xx" + png, false, {}},
        {"GIF", "GIF89a\x01\x00\x01\x00", false, {}},
        {"empty", "", false, {}},
    };
    for (const auto& c : cases) {
        const auto picture = DecodeCoverBytes(c.bytes, 8, 8);
        ASSERT_EQ(picture.has_value(), c.picture) << c.what;
        if (picture)
            ExpectNear(PixelAt(*picture, 4, 4), c.colour, 8, c.what);
    }
}

// NeedMore means the bytes so far fit a picture but end before its size; NotAPicture means that no
// further bytes could help. The size stays 0 x 0 for both.
TEST(CoverHeader, SizeFromTheFirstBytes) {
    using Outcome = CoverHeader::Outcome;
    const std::string jpeg = MakeSolidJpeg(640, 480, {1, 2, 3});
    const std::string png = MakeSolidPng(300, 200, {1, 2, 3});
    // The short JPEG cases are written out by hand, with explicit lengths for their zero bytes. A
    // frame stores height before width: 00 10 00 20 is 16 high and 32 wide, hence 32, 16. Extra FF
    // bytes before a marker are skipped, and D0 has no length after it. For PNG 24 bytes are
    // enough: signature 8, chunk length 4, type 4, width 4, height 4.
    struct Case {
        const char* what;
        std::string head;
        Outcome outcome;
        int width, height;
    } cases[] = {
        {"JPEG", jpeg, Outcome::Found, 640, 480},
        {"progressive JPEG", MakeSolidJpeg(32, 24, {1, 2, 3}, JpegKind::Progressive),
         Outcome::Found, 32, 24},
        {"PNG", png, Outcome::Found, 300, 200},
        {"PNG header only", png.substr(0, 24), Outcome::Found, 300, 200},
        {"JPEG cut before its frame", jpeg.substr(0, 20), Outcome::NeedMore, 0, 0},
        {"PNG cut in its header", png.substr(0, 20), Outcome::NeedMore, 0, 0},
        {"part of the PNG signature", png.substr(0, 5), Outcome::NeedMore, 0, 0},
        {"nothing yet", "", Outcome::NeedMore, 0, 0},
        {"JPEG with a long header, its start", JpegWithLongHeader(jpeg, 2).substr(0, 70000),
         Outcome::NeedMore, 0, 0},
        {"JPEG with a long header", JpegWithLongHeader(jpeg, 2), Outcome::Found, 640, 480},
        {"padding before a frame marker",
         std::string("\xFF\xD8\xFF\xFF\xFF\xC0\x00\x11\x08\x00\x10\x00\x20", 13), Outcome::Found,
         32, 16},
        {"stand-alone markers before the frame",
         std::string("\xFF\xD8\xFF\xD0\xFF\xC2\x00\x11\x08\x01\x00\x02\x00", 13), Outcome::Found,
         512, 256},
        {"picture data before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x08", 6),
         Outcome::NotAPicture, 0, 0},
        {"a segment length below its own size", std::string("\xFF\xD8\xFF\xE0\x00\x01", 6),
         Outcome::NotAPicture, 0, 0},
        {"no marker where one must be", std::string("\xFF\xD8\x00\x00", 4), Outcome::NotAPicture, 0,
         0},
        {"a PNG whose first chunk is not its header",
         "\x89PNG\r\n\x1A\n" + std::string("\0\0\0\x0DIHDX", 8) + std::string(8, '\x01'),
         Outcome::NotAPicture, 0, 0},
        {"GIF", "GIF89a", Outcome::NotAPicture, 0, 0},
    };
    for (const auto& c : cases) {
        const CoverHeader header = ReadCoverHeader(c.head);
        EXPECT_EQ(header.outcome, c.outcome) << c.what;
        EXPECT_EQ(header.size.width, c.width) << c.what;
        EXPECT_EQ(header.size.height, c.height) << c.what;
    }
}
