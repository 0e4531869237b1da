#include "catalogue/CoverDecoder.h"

#include "catalogue/CoverDecoderPng.h"
#include "catalogue/SmoothScaler.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <span>

namespace orbalon {

namespace {

// A cover is a few thousand pixels a side; a header that claims more is not one worth showing,
// and libjpeg is kept from taking more memory than that.
constexpr std::uint64_t kMaxCoverPixels = 100'000'000;
constexpr long kMaxDecoderMemory = 256L * 1024 * 1024;
constexpr int kDctEighths = 8;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's own handler would end the process; come back to DecodeGuarded instead.
[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings about damaged data are no business of the user's.
void IgnoreMessage(j_common_ptr) {}

// Everything a decode touches lives here, outside the frames that libjpeg may jump out of, so
// that a jump skips no destructor.
struct Session {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    std::vector<std::uint8_t> row;
    std::optional<SmoothScaler> scaler;

    ~Session() { jpeg_destroy_decompress(&cinfo); }
};

void ChooseScale(jpeg_decompress_struct& cinfo, int width, int height, DctScaling scaling) {
    cinfo.scale_denom = kDctEighths;
    cinfo.scale_num = kDctEighths;
    if (scaling == DctScaling::Full)
        return;
    // The picture is shrunk further afterwards: the fast IDCT and plain chroma upsampling lose
    // nothing that survives the smooth scale.
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    for (int eighths = 1; eighths <= kDctEighths; ++eighths) {
        cinfo.scale_num = eighths;
        jpeg_calc_output_dimensions(&cinfo);
        if (cinfo.output_width >= JDIMENSION(width) && cinfo.output_height >= JDIMENSION(height))
            return;
    }
}

// libjpeg turns grey and YCbCr pictures into RGB itself, but not CMYK ones. Those come from
// Adobe programs, which store the inks inverted: a pixel's red is then C * K / 255.
void ChooseColours(jpeg_decompress_struct& cinfo) {
    const bool inks = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = inks ? JCS_CMYK : JCS_RGB;
}

void InksToRgb(std::vector<std::uint8_t>& row, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned k = row[i * 4 + 3];
        for (std::size_t c = 0; c < 3; ++c)
            row[i * 3 + c] = static_cast<std::uint8_t>(row[i * 4 + c] * k / 255);
    }
}

void ReadRows(Session& s) {
    jpeg_decompress_struct& cinfo = s.cinfo;
    s.row.resize(std::size_t(cinfo.output_width) * cinfo.output_components);
    const std::span<const std::uint8_t> rgb(s.row.data(), std::size_t(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {s.row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        if (cinfo.out_color_space == JCS_CMYK)
            InksToRgb(s.row, cinfo.output_width);
        s.scaler->AddRow(rgb);
    }
}

// The decode proper; any libjpeg error jumps back to DecodeGuarded. Only trivially destructible
// locals here and below.
bool Decode(Session& s, std::string_view bytes, int width, int height, DctScaling scaling) {
    jpeg_decompress_struct& cinfo = s.cinfo;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    if (std::uint64_t(cinfo.image_width) * cinfo.image_height > kMaxCoverPixels)
        return false;
    ChooseScale(cinfo, width, height, scaling);
    ChooseColours(cinfo);
    jpeg_start_decompress(&cinfo);
    s.scaler.emplace(int(cinfo.output_width), int(cinfo.output_height), width, height);
    ReadRows(s);
    return true;
}

bool DecodeGuarded(Session& s, std::string_view bytes, int width, int height, DctScaling scaling) {
    s.cinfo.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = JumpBack;
    s.errors.base.output_message = IgnoreMessage;
    if (setjmp(s.errors.jump) != 0)
        return false;
    return Decode(s, bytes, width, height, scaling);
}

} // namespace

std::optional<CoverPicture> DecodeCover(std::string_view jpegBytes, int targetWidth,
                                        int targetHeight, DctScaling scaling) {
    if (targetWidth < 1 || targetHeight < 1 || jpegBytes.empty())
        return std::nullopt;
    Session session;
    if (!DecodeGuarded(session, jpegBytes, targetWidth, targetHeight, scaling))
        return std::nullopt;
    return session.scaler->Result();
}

std::optional<CoverPicture> DecodeCoverBytes(std::string_view bytes, int targetWidth,
                                             int targetHeight) {
    if (bytes.starts_with("\xFF\xD8"))
        return DecodeCover(bytes, targetWidth, targetHeight);
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return DecodePngCover(bytes, targetWidth, targetHeight);
    return std::nullopt;
}

} // namespace orbalon
