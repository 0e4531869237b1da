#pragma once

// The window's background: a 50 x 50 tile of random greys, drawn anew for every paint and laid
// over the whole client area.

#include "skin/StripGeometry.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace orbalon {

inline constexpr int kNoiseTileSize = 50;
inline constexpr std::uint8_t kNoiseDarkest = 150;
inline constexpr std::uint8_t kNoiseLevels = 50; // greys 150..199

class NoiseTile {
public:
    // Draws one grey per pixel from random, column by column (x outer, y inner).
    explicit NoiseTile(std::mt19937& random);
    // The grey level (red = green = blue) at x, y, both 0..49.
    std::uint8_t Grey(int x, int y) const { return grey_[x * kNoiseTileSize + y]; }

private:
    std::array<std::uint8_t, kNoiseTileSize * kNoiseTileSize> grey_;
};

// Where the tile is copied for a client area of the given size: columns a = 0 .. width/50 + 1,
// within each rows b = 0 .. height/50 + 1 (right and bottom excluded; the edge cuts the rest).
std::vector<Rect> NoiseTilePlaces(std::int32_t clientWidth, std::int32_t clientHeight);

} // namespace orbalon
