/*
 * The skin's picture files are loaded from the source tree and checked for size, palette format
 * and a few telling pixels. The plain and highlighted strips are compared at the same spots, since
 * they must differ in the button rings but not in the bar above them.
 */
#include "skin/StripGeometry.h"

#include <QColor>
#include <QImage>
#include <array>
#include <gtest/gtest.h>

namespace orbalon {
namespace {

QImage LoadPicture(const char* name) {
    // A file that cannot be read gives a null image rather than an error. The macro must be a
    // string literal, as it is joined to the path at compile time.
    return QImage(QString::fromUtf8(ORBALON_SOURCE_DIR "/resources/") + QString::fromUtf8(name));
}

// Each button's centre column and the row of the top of its ring.
struct ButtonSpot {
    int x, ringY;
};
// Columns step by 30, the last by 31; the two outer rings begin at row 8, the others at row 6.
constexpr std::array<ButtonSpot, 7> kSpots = {
    {{16, 8}, {46, 6}, {76, 6}, {106, 6}, {136, 6}, {166, 6}, {197, 8}}};

TEST(SkinArt, StripPicturesArePaletteBitmapsOfTheStripSize) {
    for (const char* name : {"NormalButtons.png", "OnButtons.png"}) {
        const QImage picture = LoadPicture(name);
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.width(), kStripPictureSize.width) << name;
        EXPECT_EQ(picture.height(), kStripPictureSize.height) << name;
        EXPECT_EQ(picture.format(), QImage::Format_Indexed8) << name;
        // Eight bits per pixel with a full palette: a 16-colour picture would load as Indexed8 too.
        EXPECT_EQ(picture.colorCount(), 256) << name;
    }
}

TEST(SkinArt, HighlightedPictureRingsEveryButtonGreen) {
    const QImage plain = LoadPicture("NormalButtons.png");
    const QImage lit = LoadPicture("OnButtons.png");
    for (const ButtonSpot& spot : kSpots) {
        const QColor off = plain.pixelColor(spot.x, spot.ringY);
        const QColor on = lit.pixelColor(spot.x, spot.ringY);
        EXPECT_GT(off.blue(), off.red()) << "light blue at " << spot.x;
        // The margin of 60 over both other channels keeps a pale or greyish pixel from passing as
        // green.
        EXPECT_GT(on.green(), on.red() + 60) << "green ring at " << spot.x;
        EXPECT_GT(on.green(), on.blue() + 60) << "green ring at " << spot.x;
    }
}

TEST(SkinArt, BarIsTheSameInBothPictures) {
    const QImage plain = LoadPicture("NormalButtons.png");
    const QImage lit = LoadPicture("OnButtons.png");
    // Rows 0 to 2 lie above the highest ring, at row 6. pixel() returns the looked-up colour, so
    // the two palettes may be ordered differently.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < kStripPictureSize.width; ++x)
            ASSERT_EQ(plain.pixel(x, y), lit.pixel(x, y)) << x << ", " << y;
}

TEST(SkinArt, WindowIconLoads) {
    const QImage icon = LoadPicture("orbalon.png");
    EXPECT_EQ(icon.size(), QSize(64, 64));
}

} // namespace
} // namespace orbalon
