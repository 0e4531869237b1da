#pragma once

// Looking at decoded covers in tests.

#include "JpegFixture.h"
#include "catalogue/CoverPicture.h"
#include "catalogue/SmoothScaler.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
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

// A picture of targetWidth x targetHeight pixels whose middle is colour.
inline void ExpectSolidPicture(const std::optional<orbalon::CoverPicture>& picture, int targetWidth,
                               int targetHeight, Rgb colour, int tolerance,
                               const std::string& what) {
    ASSERT_TRUE(picture) << what;
    EXPECT_EQ(picture->width, targetWidth) << what;
    EXPECT_EQ(picture->height, targetHeight) << what;
    ASSERT_EQ(picture->rgb.size(), std::size_t(targetWidth) * targetHeight * 3) << what;
    ExpectNear(PixelAt(*picture, targetWidth / 2, targetHeight / 2), colour, tolerance, what);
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
