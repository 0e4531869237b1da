/*
 * Fills a tile with random greys and lists the places that cover a client area with it.
 */
#include "skin/NoiseTile.h"

namespace orbalon {

NoiseTile::NoiseTile(std::mt19937& random) {
    std::uniform_int_distribution<int> level(0, kNoiseLevels - 1);
    for (auto& grey : grey_)
        grey = static_cast<std::uint8_t>(kNoiseDarkest + level(random));
}

std::vector<Rect> NoiseTilePlaces(std::int32_t clientWidth, std::int32_t clientHeight) {
    constexpr std::int32_t w = kNoiseTileSize, h = kNoiseTileSize;
    std::vector<Rect> places;
    // Width 120 gives a = 0..3, reaching 200; the extra column covers the remainder division
    // drops.
    for (std::int32_t a = 0; a <= clientWidth / w + 1; ++a)
        for (std::int32_t b = 0; b <= clientHeight / h + 1; ++b)
            places.push_back({a * w, b * h, (a + 1) * w, (b + 1) * h});
    return places;
}

} // namespace orbalon
