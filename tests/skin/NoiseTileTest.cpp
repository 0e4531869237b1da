/*
 * Noise tiles draw their greys from a generator the caller passes in, so fixed seeds make every
 * run repeatable. The places where tiles go are computed apart from that, from the client size
 * alone.
 */
#include "skin/NoiseTile.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

TEST(NoiseTile, GreysSpanTheirFiftyLevels) {
    std::mt19937 random(7);
    const NoiseTile tile(random);
    int darkest = 255, lightest = 0;
    for (int x = 0; x < kNoiseTileSize; ++x)
        for (int y = 0; y < kNoiseTileSize; ++y) {
            darkest = std::min<int>(darkest, tile.Grey(x, y));
            lightest = std::max<int>(lightest, tile.Grey(x, y));
        }
    // Both ends must occur: 150 to 199 inclusive makes fifty levels.
    EXPECT_EQ(darkest, 150);
    EXPECT_EQ(lightest, 199);
}

TEST(NoiseTile, EveryPaintDrawsANewPatternFromTheOneGenerator) {
    std::mt19937 random(7), again(7);
    // Built left to right: first and second use successive draws of one generator, while replay
    // starts from the same state as first.
    const NoiseTile first(random), second(random), replay(again);
    int same = 0, replayed = 0;
    for (int x = 0; x < kNoiseTileSize; ++x)
        for (int y = 0; y < kNoiseTileSize; ++y) {
            same += first.Grey(x, y) == second.Grey(x, y);
            replayed += first.Grey(x, y) == replay.Grey(x, y);
        }
    // Unrelated pixels of fifty levels agree about once in fifty, far below this bound.
    EXPECT_LT(same, 250);
    EXPECT_EQ(replayed, kNoiseTileSize * kNoiseTileSize);
}

TEST(NoiseTile, TilesCoverTheClientAreaAndOneMore) {
    const std::vector<Rect> places = NoiseTilePlaces(571, 405);
    // 571 / 50 gives 11 and 405 / 50 gives 8; two more each way make 13 columns and 10 rows. An
    // empty area still gets 2 by 2.
    ASSERT_EQ(places.size(), 13u * 10u);
    EXPECT_EQ(places.front(), (Rect{0, 0, 50, 50}));
    EXPECT_EQ(places[1], (Rect{0, 50, 50, 100})) << "rows within a column";
    EXPECT_EQ(places.back(), (Rect{600, 450, 650, 500}));
    EXPECT_EQ(NoiseTilePlaces(0, 0).size(), 4u);
}

} // namespace
} // namespace orbalon
