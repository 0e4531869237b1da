#include "catalogue/CoverDecoderPng.h"

#include "catalogue/SmoothScaler.h"

#include <cstring>
#include <png.h>
#include <vector>

namespace orbalon {

namespace {

// As for JPEG covers: a header that claims more is no cover, and ancillary chunks (text, colour
// profiles) never take more than a cover's worth of memory.
constexpr std::uint64_t kMaxCoverPixels = 100'000'000;
constexpr png_uint_32 kMaxSide = 1'000'000;
constexpr png_alloc_size_t kMaxChunkBytes = 16 * 1024 * 1024;
// An interlaced picture arrives in passes over the whole of it, so all of it is held at once.
constexpr std::uint64_t kMaxInterlacedBytes = 256ULL * 1024 * 1024;
constexpr int kOpaque = 255;

// Everything a decode touches lives here, outside the frames that libpng may jump out of, so that
// a jump skips no destructor.
struct Session {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string_view bytes;
    std::size_t at = 0;
    std::vector<png_byte> pixels; // one row, or the whole of an interlaced picture
    std::vector<png_bytep> rows;  // the rows of an interlaced picture in pixels
    std::vector<std::uint8_t> rgb;
    std::optional<SmoothScaler> scaler;

    ~Session() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// libpng's own handler would print to standard error and end the process without a jump buffer;
// come back to DecodeGuarded instead.
[[noreturn]] void JumpBack(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Warnings about damaged ancillary chunks are no business of the user's.
void IgnoreWarning(png_structp, png_const_charp) {}

void ReadFromBytes(png_structp png, png_bytep out, png_size_t count) {
    auto& s = *static_cast<Session*>(png_get_io_ptr(png));
    if (count > s.bytes.size() - s.at)
        png_error(png, "cut short");
    std::memcpy(out, s.bytes.data() + s.at, count);
    s.at += count;
}

// Every kind of PNG as 8-bit RGB, with its alpha when it has any.
void ChooseTransforms(png_structp png) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
}

std::uint8_t OnWhite(unsigned colour, unsigned alpha) {
    return static_cast<std::uint8_t>((colour * alpha + kOpaque * (kOpaque - alpha) + 127) /
                                     kOpaque);
}

// A row of channels (3 or 4) bytes a pixel to s.rgb, alpha laid on white.
void ToRgb(Session& s, const png_byte* row, int width, int channels) {
    for (std::size_t i = 0; i < std::size_t(width); ++i) {
        const png_byte* pixel = row + i * channels;
        const unsigned alpha = channels == 4 ? pixel[3] : kOpaque;
        for (std::size_t c = 0; c < 3; ++c)
            s.rgb[i * 3 + c] = OnWhite(pixel[c], alpha);
    }
}

void AddRow(Session& s, const png_byte* row, int width, int channels) {
    ToRgb(s, row, width, channels);
    s.scaler->AddRow(s.rgb);
}

bool ReadRows(Session& s, int width, int height, int passes) {
    const int channels = png_get_channels(s.png, s.info);
    const std::size_t rowBytes = png_get_rowbytes(s.png, s.info);
    s.rgb.resize(std::size_t(width) * 3);
    if (passes == 1) {
        s.pixels.resize(rowBytes);
        for (int y = 0; y < height; ++y) {
            png_read_row(s.png, s.pixels.data(), nullptr);
            AddRow(s, s.pixels.data(), width, channels);
        }
        return true;
    }
    if (std::uint64_t(rowBytes) * std::uint64_t(height) > kMaxInterlacedBytes)
        return false;
    s.pixels.resize(rowBytes * std::size_t(height));
    s.rows.resize(std::size_t(height));
    for (std::size_t y = 0; y < s.rows.size(); ++y)
        s.rows[y] = s.pixels.data() + y * rowBytes;
    png_read_image(s.png, s.rows.data());
    for (const png_bytep row : s.rows)
        AddRow(s, row, width, channels);
    return true;
}

// The decode proper; any libpng error jumps back to DecodeGuarded. Only trivially destructible
// locals here and below.
bool Decode(Session& s, int targetWidth, int targetHeight) {
    png_set_read_fn(s.png, &s, ReadFromBytes);
    png_set_user_limits(s.png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(s.png, kMaxChunkBytes);
    png_read_info(s.png, s.info);
    const png_uint_32 width = png_get_image_width(s.png, s.info);
    const png_uint_32 height = png_get_image_height(s.png, s.info);
    if (std::uint64_t(width) * height > kMaxCoverPixels)
        return false;
    ChooseTransforms(s.png);
    const int passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    s.scaler.emplace(int(width), int(height), targetWidth, targetHeight);
    return ReadRows(s, int(width), int(height), passes);
}

bool DecodeGuarded(Session& s, int targetWidth, int targetHeight) {
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpBack, IgnoreWarning);
    if (s.png == nullptr)
        return false;
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr)
        return false;
    if (setjmp(png_jmpbuf(s.png)) != 0)
        return false;
    return Decode(s, targetWidth, targetHeight);
}

} // namespace

std::optional<CoverPicture> DecodePngCover(std::string_view pngBytes, int targetWidth,
                                           int targetHeight) {
    if (targetWidth < 1 || targetHeight < 1 || pngBytes.empty())
        return std::nullopt;
    Session session;
    session.bytes = pngBytes;
    if (!DecodeGuarded(session, targetWidth, targetHeight))
        return std::nullopt;
    return session.scaler->Result();
}

} // namespace orbalon
