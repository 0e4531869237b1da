#pragma once

// JPEG pictures made in memory with libjpeg's compressor, for covers in tests and benchmarks.

#include <cstdint>
#include <functional>
#include <string>

namespace catalogue_fixtures {

struct Rgb {
    std::uint8_t r, g, b;
};

enum class JpegKind { Colour, Grey, AdobeCmyk, Progressive };

// A width x height JPEG whose pixel at (x, y) is pixel(x, y). Grey keeps only the green
// channel; AdobeCmyk stores the inverted inks Adobe programs write.
std::string MakeJpeg(int width, int height, const std::function<Rgb(int x, int y)>& pixel,
                     JpegKind kind = JpegKind::Colour, int quality = 95);

// A picture of one colour.
std::string MakeSolidJpeg(int width, int height, Rgb colour, JpegKind kind = JpegKind::Colour);

} // namespace catalogue_fixtures
