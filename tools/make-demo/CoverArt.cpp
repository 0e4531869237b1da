/*
 * Draws a square picture from a seed and returns it as JPEG bytes. DrawCover turns the seed into a
 * Design, Pixels asks that design for the colour at each point and packs the answers as RGB rows,
 * and Compress feeds the rows to libjpeg. Colours and coordinates are fractions until Pixels
 * scales them to bytes, so a design does not depend on the picture's size. A libjpeg error jumps
 * back into Compress, which reports false, and DrawCover turns that into an exception.
 */
#include "tools/make-demo/CoverArt.h"

// clang-format off
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace orbalon::demo {

namespace {

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A saturated colour of the hue (0..1) at the brightness.
Colour Hue(double hue, double brightness) {
    // Each channel is the same trapezoid over the hue circle, shifted by its offset. At hue 0 the
    // red term is |0 - 3| - 1 = 2, clamped to 1, while green gives |4 - 3| - 1 = 0 and blue |2 -
    // 3| - 1 = 0: pure red.
    auto channel = [&](double offset) {
        const double x = std::abs(std::fmod(hue * 6 + offset, 6.0) - 3) - 1;
        return brightness * std::clamp(x, 0.0, 1.0);
    };
    return {channel(0), channel(4), channel(2)};
}

// One picture: a background gradient with a motif over it. Coordinates run 0..1.
struct Design {
    Colour top, bottom, accent;
    int motif;
    double cx, cy, radius; // the motif's centre and size

    // y + 0.3x reaches 1.3 in the bottom right corner, so the division keeps the mixing share
    // within 0..1.
    Colour Background(double x, double y) const { return Mix(top, bottom, (y + x * 0.3) / 1.3); }
    double DistanceFromCentre(double x, double y) const { return std::hypot(x - cx, y - cy); }

    Colour SunOverWaves(double x, double y) const {
        const double waterline = 0.7 + 0.03 * std::sin(x * 18 * std::numbers::pi);
        if (y > waterline)
            return Mix(bottom, accent, 0.25 + 0.1 * std::sin(y * 90));
        // The share climbs from 0 at the rim to 1 over 1/40 of the picture's width, which gives
        // the sun a soft edge.
        const double sun = std::clamp((radius - DistanceFromCentre(x, y)) * 40, 0.0, 1.0);
        return Mix(Background(x, y), accent, sun);
    }
    Colour Rings(double x, double y) const {
        const double distance = DistanceFromCentre(x, y);
        const double ring = 0.5 + 0.5 * std::cos(distance * 40);
        // The rings are at full strength up to a distance of about 0.13 and fade out completely at
        // 0.8.
        return Mix(Background(x, y), accent, ring * std::clamp(1.2 - distance * 1.5, 0.0, 1.0));
    }
    Colour DiscOverStripes(double x, double y) const {
        const double distance = DistanceFromCentre(x, y);
        // The division by radius happens only when distance is below it, so a radius of 0 never
        // divides.
        if (distance < radius)
            return Mix(accent, top, distance / radius);
        const bool stripe = std::fmod((x + y) * 8, 1.0) < 0.5;
        return stripe ? Mix(Background(x, y), accent, 0.3) : Background(x, y);
    }

    Colour At(double x, double y) const {
        // RandomDesign sets motif to seed % 3, so default serves motif 2.
        switch (motif) {
        case 0:
            return SunOverWaves(x, y);
        case 1:
            return Rings(x, y);
        default:
            return DiscOverStripes(x, y);
        }
    }
};

Design RandomDesign(std::uint32_t seed) {
    std::mt19937 random(seed);
    // The standard fixes the output of mt19937 but not that of its distributions, so taking the
    // remainder directly gives the same picture for a seed with any standard library.
    auto unit = [&] { return static_cast<double>(random() % 1000) / 1000.0; };
    const double hue = unit();
    // Values in braces are evaluated from left to right, so the draws go to cx, cy and radius in
    // that order; reordering them changes the picture of each seed. The hues are offsets from one
    // draw and wrap at 1: 0.7 gives 0.85 for the bottom and 0.2 for the accent.
    Design design{Hue(hue, 0.9),
                  Hue(std::fmod(hue + 0.15, 1.0), 0.3),
                  Hue(std::fmod(hue + 0.5, 1.0), 1.0),
                  static_cast<int>(seed % 3),
                  0.3 + 0.4 * unit(),
                  0.3 + 0.3 * unit(),
                  0.12 + 0.12 * unit()};
    return design;
}

std::vector<unsigned char> Pixels(const Design& design, int size) {
    // The cast comes first so that the whole product is computed as size_t; as int it would
    // overflow for large sizes.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(size) * size * 3);
    auto* p = rgb.data();
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            const Colour c =
                design.At(static_cast<double>(column) / size, static_cast<double>(row) / size);
            // Clamping keeps the rounded value within 0..255, the range of the byte; 0.5 becomes
            // 128.
            for (const double v : {c.r, c.g, c.b})
                *p++ = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
        }
    return rgb;
}

// libjpeg reports errors by calling error_exit, which must not return.
struct ErrorManager {
    // Must stay the first member: libjpeg knows only the address of base, and JumpOnError casts it
    // back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// The pixels as JPEG bytes in a buffer from malloc (libjpeg's memory destination), or false.
bool Compress(const std::vector<unsigned char>& rgb, int size, unsigned char*& out,
              unsigned long& outSize) {
    // Zeroed, so that jpeg_destroy_compress finds nothing to release if the error comes before
    // libjpeg has set up its memory.
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOnError;
    // The jump target must be set before the first call that can fail. longjmp runs no
    // destructors, so keep objects that need one out of the code below.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With a null buffer on entry, libjpeg allocates one itself and enlarges it as needed.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(size);
    info.image_height = static_cast<JDIMENSION>(size);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and bring quantisation tables of their own, so this
    // call belongs after the input fields and before jpeg_set_quality.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(rgb.data()) +
                       static_cast<std::size_t>(info.next_scanline) * size * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes out the remaining coded data and stores the final address and length in out and
    // outSize.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::string DrawCover(int size, std::uint32_t seed) {
    const std::vector<unsigned char> rgb = Pixels(RandomDesign(seed), size);
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    const bool compressed = Compress(rgb, size, buffer, bufferSize);
    std::string jpeg = compressed ? std::string(reinterpret_cast<char*>(buffer), bufferSize) : "";
    std::free(buffer);
    if (!compressed)
        throw std::runtime_error("libjpeg could not store a cover picture");
    return jpeg;
}

} // namespace orbalon::demo
