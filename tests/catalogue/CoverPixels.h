#pragma once

// Looking at decoded covers in tests.

#include "JpegFixture.h"
#include "catalogue/CoverPicture.h"
#include "catalogue/SmoothScaler.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace catalogue_fixtures {

inline Rgb PixelAt(const orbalon::CoverPicture& p, int x, int y) {
    const std::size_t at = (std::size_t(y) * p.width + x) * 3;
    return {p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
}

// JPEG is lossy: colours come back within a few steps.
inline void ExpectNear(Rgb actual, Rgb expected, int tolerance, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

// The picture of sw x sh RGB pixels scaled to tw x th, row by row as the decoders scale.
inline orbalon::CoverPicture ScaleRows(int sw, int sh, int tw, int th,
                                       const std::vector<std::uint8_t>& pixels) {
    orbalon::SmoothScaler scaler(sw, sh, tw, th);
    for (int y = 0; y < sh; ++y)
        scaler.AddRow({pixels.data() + std::size_t(y) * sw * 3, std::size_t(sw) * 3});
    return scaler.Result();
}

} // namespace catalogue_fixtures
