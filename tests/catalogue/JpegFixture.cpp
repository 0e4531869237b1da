/*
 * Encodes a pixel function into JPEG bytes held in memory, one scanline at a time. MakeJpeg builds
 * a Compressor, lets SetUp choose the colour layout, then alternates FillRow with libjpeg's
 * scanline write until the picture is full. The bytes FillRow puts down per pixel must agree with
 * the component count SetUp chose, because libjpeg reads width times that many from each row.
 */
#include "JpegFixture.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace catalogue_fixtures {

namespace {

// Owns the libjpeg state and the output buffer. libjpeg keeps the addresses of errors, buffer and
// size, so an instance must stay where it was built and must not be copied.
struct Compressor {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    Compressor() {
        // The compressor only fails on a fixture's own mistake; its standard handler then
        // ends the test program with libjpeg's message.
        cinfo.err = jpeg_std_error(&errors);
        // The error handler has to be set first, since creating the compressor can already report
        // an error.
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &buffer, &size);
    }
    ~Compressor() {
        jpeg_destroy_compress(&cinfo);
        // jpeg_mem_dest allocates the buffer itself when it starts from null and leaves freeing it
        // to the caller.
        std::free(buffer);
    }
};

void SetUp(jpeg_compress_struct& cinfo, int width, int height, JpegKind kind, int quality) {
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = kind == JpegKind::Grey ? 1 : kind == JpegKind::AdobeCmyk ? 4 : 3;
    cinfo.in_color_space = kind == JpegKind::Grey        ? JCS_GRAYSCALE
                           : kind == JpegKind::AdobeCmyk ? JCS_CMYK
                                                         : JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; quality and progression come
    // after, or this call would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (kind == JpegKind::AdobeCmyk)
        cinfo.write_Adobe_marker = TRUE;
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&cinfo);
}

void FillRow(std::vector<unsigned char>& row, int width, int y, JpegKind kind,
             const std::function<Rgb(int, int)>& pixel) {
    row.clear();
    for (int x = 0; x < width; ++x) {
        const Rgb p = pixel(x, y);
        if (kind == JpegKind::Grey) {
            row.push_back(p.g);
        } else if (kind == JpegKind::AdobeCmyk) {
            // Inverted inks with full black: the decoder's C * K / 255 gives the colour back.
            row.insert(row.end(), {p.r, p.g, p.b, 255});
        } else {
            row.insert(row.end(), {p.r, p.g, p.b});
        }
    }
}

} // namespace

std::string MakeJpeg(int width, int height, const std::function<Rgb(int x, int y)>& pixel,
                     JpegKind kind, int quality) {
    Compressor c;
    SetUp(c.cinfo, width, height, kind, quality);
    jpeg_start_compress(&c.cinfo, TRUE);
    std::vector<unsigned char> row;
    // Each write advances next_scanline, so it serves as both the loop counter and the y of the
    // next row.
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        FillRow(row, width, int(c.cinfo.next_scanline), kind, pixel);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c.cinfo, rows, 1);
    }
    jpeg_finish_compress(&c.cinfo);
    // size is final only once jpeg_finish_compress has flushed the last bytes, and the string
    // copies them before c frees the buffer.
    return std::string(reinterpret_cast<const char*>(c.buffer), c.size);
}

std::string MakeSolidJpeg(int width, int height, Rgb colour, JpegKind kind) {
    return MakeJpeg(
        width, height, [colour](int, int) { return colour; }, kind);
}

} // namespace catalogue_fixtures
