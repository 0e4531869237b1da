/*
 * Encodes a pixel function into PNG bytes held in memory. MakePng first turns the whole picture
 * into rows, collecting the palette on the way, and only then sets up a Writer, describes the
 * picture to libpng and has it written through Append into the Writer's string. The samples Row
 * lays down per pixel must agree with the colour type and bit depth given in the header.
 */
#include "PngFixture.h"

#include <algorithm>
#include <png.h>
#include <vector>

namespace catalogue_fixtures {

namespace {

// The writer only fails on a fixture's own mistake; libpng's standard handler then ends the test
// program with its message.
struct Writer {
    // Members are initialised in the order they are declared, so png must stay above info, which
    // is created from it.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string bytes;

    ~Writer() { png_destroy_write_struct(&png, &info); }
};

// libpng hands back the pointer given to png_set_write_fn, which is the Writer, so that object
// must not move while writing.
void Append(png_structp png, png_bytep data, png_size_t count) {
    static_cast<Writer*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<char*>(data), count);
}

// Has to exist although it does nothing: given a null flush function, libpng would use its own,
// which takes the pointer for a FILE.
void Flush(png_structp) {}

// The kinds that reach the default differ only in bit depth or interlacing, which MakePng passes
// to png_set_IHDR itself.
int ColourType(PngKind kind) {
    switch (kind) {
    case PngKind::Grey:
        return PNG_COLOR_TYPE_GRAY;
    case PngKind::Palette:
        return PNG_COLOR_TYPE_PALETTE;
    case PngKind::LeftTransparent:
        return PNG_COLOR_TYPE_RGB_ALPHA;
    default:
        return PNG_COLOR_TYPE_RGB;
    }
}

// The index of the colour in the palette, added when it is new.
png_byte PaletteIndex(std::vector<png_color>& palette, Rgb p) {
    const auto same = [p](const png_color& c) {
        return c.red == p.r && c.green == p.g && c.blue == p.b;
    };
    const auto found = std::find_if(palette.begin(), palette.end(), same);
    if (found != palette.end())
        return png_byte(found - palette.begin());
    palette.push_back({p.r, p.g, p.b});
    return png_byte(palette.size() - 1);
}

// Doubling the byte spreads 0 to 255 over the full 16-bit range: 200 becomes 0xC8C8, which is
// 51400, and 255 becomes 65535.
void AppendSample(std::vector<png_byte>& row, std::uint8_t value, PngKind kind) {
    row.push_back(value);
    if (kind == PngKind::Deep)
        row.push_back(value); // 16-bit big-endian: v * 257
}

std::vector<png_byte> Row(int width, int y, PngKind kind, std::vector<png_color>& palette,
                          const std::function<Rgb(int, int)>& pixel) {
    std::vector<png_byte> row;
    for (int x = 0; x < width; ++x) {
        const Rgb p = pixel(x, y);
        if (kind == PngKind::Palette) {
            row.push_back(PaletteIndex(palette, p));
            continue;
        }
        if (kind != PngKind::Grey) {
            AppendSample(row, p.r, kind);
            AppendSample(row, p.g, kind);
            AppendSample(row, p.b, kind);
        } else {
            row.push_back(p.g);
        }
        // The half is rounded down: 5 pixels across give 2 transparent and 3 opaque, and a width
        // of 1 is opaque.
        if (kind == PngKind::LeftTransparent)
            row.push_back(x < width / 2 ? 0 : 255);
    }
    return row;
}

} // namespace

std::string MakePng(int width, int height, const std::function<Rgb(int x, int y)>& pixel,
                    PngKind kind) {
    std::vector<png_color> palette;
    // All rows are built before anything is written, because the palette is complete only after
    // the last pixel and a PNG stores it ahead of the pixels.
    std::vector<std::vector<png_byte>> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(Row(width, y, kind, palette, pixel));
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back(row.data());

    Writer w;
    png_set_write_fn(w.png, &w, Append, Flush);
    png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height),
                 kind == PngKind::Deep ? 16 : 8, ColourType(kind),
                 kind == PngKind::Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (kind == PngKind::Palette)
        png_set_PLTE(w.png, w.info, palette.data(), int(palette.size()));
    // libpng keeps these pointers and does not copy the pixels, so rows and rowPointers must live
    // until png_write_png returns.
    png_set_rows(w.png, w.info, rowPointers.data());
    png_write_png(w.png, w.info, PNG_TRANSFORM_IDENTITY, nullptr);
    return w.bytes;
}

std::string MakeSolidPng(int width, int height, Rgb colour, PngKind kind) {
    return MakePng(
        width, height, [colour](int, int) { return colour; }, kind);
}

} // namespace catalogue_fixtures
