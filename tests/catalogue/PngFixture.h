#pragma once

// PNG pictures made in memory with libpng's writer, for covers in tests.

#include "JpegFixture.h"

#include <functional>
#include <string>

namespace catalogue_fixtures {

enum class PngKind {
    Colour,          // 8-bit RGB
    Grey,            // 8-bit grey: only the green channel is kept
    Palette,         // up to 256 colours by index
    Deep,            // 16-bit RGB
    Interlaced,      // 8-bit RGB in seven passes
    LeftTransparent, // 8-bit RGBA: the left half fully transparent, the right opaque
};

// A width x height PNG whose pixel at (x, y) is pixel(x, y), stored as kind says.
std::string MakePng(int width, int height, const std::function<Rgb(int x, int y)>& pixel,
                    PngKind kind = PngKind::Colour);

// A picture of one colour.
std::string MakeSolidPng(int width, int height, Rgb colour, PngKind kind = PngKind::Colour);

} // namespace catalogue_fixtures
