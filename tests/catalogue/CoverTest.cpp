/*
 * Exercises the classic cover search, the JPEG decoder and the scaler behind it. The search tests
 * lay out real folders and compare FindCoverFile with the expected path, and with
 * OpenFolderNamedCover, the shortcut that skips the listing. The decoder tests go from picture
 * bytes to a cover of a fixed size, whole, cut or damaged. The scaler tests at the end feed in a
 * few pixels whose results can be worked out by hand.
 */
#include "catalogue/Cover.h"

#include "CoverPixels.h"
#include "JpegFixture.h"
#include "catalogue/CoverDecoder.h"
#include "catalogue/SmoothScaler.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orbalon;
using namespace catalogue_fixtures;
using testing_support::TempDir;

namespace {

using Names = std::vector<std::string>;

} // namespace

// The folder's name comes first, then "image", then "Title", then the first remaining ".jpg" by
// name, letter case ignored. Hidden files, ".jpeg" and ".png" files and directories do not count:
// of ".a.jpg", "cover.jpeg", "c.jpg" and a folder "b.jpg", only "c.jpg" is left.
TEST(Cover, CandidateOrder) {
    struct Case {
        Names files;
        Names folders;
        const char* chosen; // nullptr: none
    } cases[] = {
        {{"Album.jpg", "image.jpg", "Title.jpg", "a.jpg"}, {}, "Album.jpg"},
        {{"ALBUM.JPG", "image.jpg"}, {}, "Album.jpg"},
        {{"IMAGE.JPG", "Title.jpg", "a.jpg"}, {}, "image.jpg"},
        {{"title.jpg", "a.jpg"}, {}, "Title.jpg"},
        {{"b.jpg", "A.jpg", "Z.JPG"}, {}, "A.jpg"},
        {{".a.jpg", "cover.jpeg", "c.jpg"}, {"b.jpg"}, "c.jpg"},
        {{"cover.png"}, {"image.jpg"}, nullptr},
        {{}, {}, nullptr},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.mkdir("Album");
        // One byte that is no picture will do, because this search goes by name and entry type and
        // does not look inside.
        for (const auto& f : c.files)
            dir.write("Album/" + f, "x");
        for (const auto& f : c.folders)
            dir.mkdir("Album/" + f);
        const auto found = FindCoverFile(FolderListing(dir / "Album/"), "Album");
        const std::string what = ::testing::PrintToString(c.files);
        if (c.chosen == nullptr) {
            EXPECT_FALSE(found) << what;
            continue;
        }
        ASSERT_TRUE(found) << what;
        // The name as asked for; opening it finds the file whatever its letter case.
        EXPECT_EQ(*found, dir / "Album/" + c.chosen) << what;
    }
}

// The picture named exactly like the folder is found without the listing only where the listing
// would choose that very file; everything else is left to it.
TEST(Cover, TheFolderNamedPictureIsOpenedAheadOnlyWhereTheListingChoosesIt) {
    // What stands under the name: a picture, a directory, a symbolic link to a picture outside the
    // album, a link to nothing, or a named pipe.
    enum class Made { File, Folder, LinkToFile, DanglingLink, Fifo };
    struct Case {
        const char* what;
        std::string folder;
        std::vector<std::pair<std::string, Made>> entries;
        bool openedAhead;
    } cases[] = {
        {"exactly the name", "Альбом", {{"Альбом.jpg", Made::File}}, true},
        {"before the other names",
         "Album",
         {{"image.jpg", Made::File}, {"Album.jpg", Made::File}},
         true},
        {"beside a twin under another case",
         "Album",
         {{"ALBUM.JPG", Made::File}, {"Album.jpg", Made::File}},
         true},
        {"a link to a picture", "Album", {{"Album.jpg", Made::LinkToFile}}, true},
        {"only a twin under another case", "Album", {{"album.JPG", Made::File}}, false},
        {"a folder of that name",
         "Album",
         {{"Album.jpg", Made::Folder}, {"image.jpg", Made::File}},
         false},
        {"a dangling link", "Album", {{"Album.jpg", Made::DanglingLink}}, false},
        {"a FIFO, which must not block", "Album", {{"Album.jpg", Made::Fifo}}, false},
        {"a hidden name", ".Album", {{".Album.jpg", Made::File}}, false},
        {"no picture", "Album", {{"1.mp3", Made::File}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string album = dir / (c.folder + "/");
        dir.mkdir(c.folder);
        // Lies beside the album folder and has another colour, so it can only be reached through
        // the link.
        dir.write("elsewhere.jpg", MakeSolidJpeg(8, 8, {10, 200, 10}));
        for (const auto& [name, made] : c.entries) {
            const std::string path = album + name;
            switch (made) {
            case Made::File:
                dir.write(c.folder + "/" + name, MakeSolidJpeg(8, 8, {200, 10, 10}));
                break;
            case Made::Folder:
                dir.mkdir(c.folder + "/" + name);
                break;
            case Made::LinkToFile:
                ASSERT_EQ(::symlink((dir / "elsewhere.jpg").c_str(), path.c_str()), 0);
                break;
            case Made::DanglingLink:
                // "gone.jpg" is not created in this test, so the link leads nowhere.
                ASSERT_EQ(::symlink((dir / "gone.jpg").c_str(), path.c_str()), 0);
                break;
            case Made::Fifo:
                // Opening a pipe for reading normally waits for a writer, and none ever comes
                // here, so an opening that blocks would hang the test instead of failing it.
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                break;
            }
        }
        const auto ahead = OpenFolderNamedCover(album, c.folder);
        EXPECT_EQ(ahead.has_value(), c.openedAhead);
        if (!ahead)
            continue;
        // The twin pictures are made with identical pixels, so this comparison of paths, not the
        // one of pixels below, is what ties the shortcut to the listing's choice.
        EXPECT_EQ(std::optional(ahead->path), FindCoverFile(FolderListing(album), c.folder));
        // One picture is read through the file already open, the other by opening the path afresh;
        // both must decode to the same pixels.
        const auto picture = LoadCover(ahead->file, 4, 4), listed = LoadCover(ahead->path, 4, 4);
        ASSERT_TRUE(picture && listed);
        EXPECT_EQ(picture->rgb, listed->rgb);
    }
}

// The file on disk differs from the folder in the case of a Cyrillic letter and of the extension.
// Finding it is not enough: LoadCover must also be able to open the path that the search returned.
TEST(Cover, CyrillicFolderNamedPicture) {
    TempDir dir;
    dir.write("Альбом/альбом.JPG", MakeSolidJpeg(16, 16, {200, 10, 10}));
    const auto found = FindCoverFile(FolderListing(dir / "Альбом/"), "Альбом");
    ASSERT_TRUE(found);
    const auto picture = LoadCover(*found, 4, 4);
    ASSERT_TRUE(picture);
    ExpectNear(PixelAt(*picture, 2, 2), {200, 10, 10}, 8, "colour");
}

// Proportions are not kept: 3000 x 20 is shrunk across and stretched down to fill 230 x 230. Grey,
// CMYK and progressive files must come out as RGB like the rest, within 6 steps because JPEG is
// lossy.
TEST(Cover, DecodesToTheTargetSize) {
    struct Case {
        int width, height, targetWidth, targetHeight;
        JpegKind kind;
    } cases[] = {
        {640, 480, 230, 230, JpegKind::Colour},    {3000, 20, 230, 230, JpegKind::Colour},
        {100, 50, 230, 230, JpegKind::Colour},     {1, 1, 230, 230, JpegKind::Colour},
        {500, 500, 1, 1, JpegKind::Colour},        {300, 300, 230, 230, JpegKind::Grey},
        {300, 300, 230, 230, JpegKind::AdobeCmyk}, {900, 700, 230, 230, JpegKind::Progressive},
    };
    for (const auto& c : cases) {
        const Rgb colour = c.kind == JpegKind::Grey ? Rgb{90, 90, 90} : Rgb{30, 140, 220};
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 " kind " + std::to_string(int(c.kind));
        const auto picture = DecodeCover(MakeSolidJpeg(c.width, c.height, colour, c.kind),
                                         c.targetWidth, c.targetHeight);
        ExpectSolidPicture(picture, c.targetWidth, c.targetHeight, colour, 6, what);
    }
}

TEST(Cover, ScaledDecodeShowsWhatAFullDecodeShows) {
    // Left half red, right half blue, a gradient from top to bottom.
    const std::string jpeg = MakeJpeg(1200, 900, [](int x, int y) {
        // Runs from 0 in the top row to exactly 255 in row 899.
        const auto shade = static_cast<std::uint8_t>(y * 255 / 899);
        return x < 600 ? Rgb{255, shade, 0} : Rgb{0, shade, 255};
    });
    // By default the decoder may let the JPEG library shrink while decoding; DctScaling::Full
    // gives the reference to hold that against.
    const auto scaled = DecodeCover(jpeg, 230, 230);
    const auto full = DecodeCover(jpeg, 230, 230, DctScaling::Full);
    ASSERT_TRUE(scaled && full);
    // The colour edge at source column 600 lands on target column 115 (600 * 230 / 1200). The
    // points keep well away from it, since the two ways of shrinking may blend the edge
    // differently.
    for (const auto& [x, y] : {std::pair{10, 10}, {220, 10}, {57, 115}, {172, 200}, {10, 220}}) {
        const std::string at = std::to_string(x) + "," + std::to_string(y);
        ExpectNear(PixelAt(*scaled, x, y), PixelAt(*full, x, y), 8, at);
    }
    // Target row 115 is centred near source row 452, where the shade is 452 * 255 / 899 = 128.
    ExpectNear(PixelAt(*scaled, 10, 115), {255, 128, 0}, 10, "left");
    ExpectNear(PixelAt(*scaled, 220, 115), {0, 128, 255}, 10, "right");
}

TEST(Cover, BrokenPicturesNeverCrash) {
    const std::string good = MakeJpeg(200, 200, [](int x, int y) {
        return Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)};
    });
    // Damage in the image data still gives a picture, while a file that ends before its header is
    // complete gives none. The damaged case swaps 300 bytes for as many others, so the length and
    // everything after them stay as they were; it needs a picture of at least 1000 bytes.
    struct Case {
        const char* what;
        std::string bytes;
        bool picture;
    } cases[] = {
        {"empty", "", false},
        {"not a JPEG", "GIF89a not a jpeg at all", false},
        {"start of image only", "\xFF\xD8", false},
        {"header cut short", good.substr(0, 100), false},
        {"data cut short: shown as far as it goes", good.substr(0, good.size() / 2), true},
        {"data damaged", good.substr(0, 700) + std::string(300, '\x55') + good.substr(1000), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCover(c.bytes, 230, 230).has_value(), c.picture) << c.what;
}

TEST(Cover, MissingFileGivesNoPicture) {
    TempDir dir;
    EXPECT_FALSE(LoadCover(dir / "none.jpg", 230, 230));
}

// Shrinking weighs source pixels by how much of each a target pixel covers: from 3 to 2 each
// covers one and a half, so (0 + 90 / 2) / 1.5 = 30. Growing interpolates between pixel centres:
// from 2 to 4 the second target centre lies a quarter of the way from 0 to 200, giving 50, and the
// outer ones keep the edge values.
TEST(SmoothScaler, AveragesWhenShrinkingAndInterpolatesWhenGrowing) {
    struct Case {
        int sourceWidth, targetWidth;
        std::vector<std::uint8_t> row; // one channel, repeated into all three
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {4, 2, {0, 100, 200, 250}, {50, 225}}, {3, 2, {0, 90, 180}, {30, 150}},
        {2, 4, {0, 200}, {0, 50, 150, 200}},   {3, 3, {1, 2, 3}, {1, 2, 3}},
        {5, 1, {10, 20, 30, 40, 50}, {30}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> pixels;
        for (const auto v : c.row)
            pixels.insert(pixels.end(), {v, v, v});
        // Source and target are both one row high, so only the horizontal scaling can change a
        // value.
        const CoverPicture picture = ScaleRows(c.sourceWidth, 1, c.targetWidth, 1, pixels);
        for (int x = 0; x < c.targetWidth; ++x)
            EXPECT_EQ(PixelAt(picture, x, 0).g, c.expected[x]) << c.sourceWidth << "->" << x;
    }
}

// With a width of 1, each group of three numbers is a whole row. The values repeat those of the 4
// to 2 and 2 to 4 cases above, so scaling down the columns must give the same 50 and 225, and 50
// and 150.
TEST(SmoothScaler, ColumnsAsRows) {
    // 1 x 4 -> 1 x 2 and 1 x 2 -> 1 x 4: the same rules downwards.
    const CoverPicture shrunk =
        ScaleRows(1, 4, 1, 2, {0, 0, 0, 100, 100, 100, 200, 200, 200, 250, 250, 250});
    EXPECT_EQ(PixelAt(shrunk, 0, 0).r, 50);
    EXPECT_EQ(PixelAt(shrunk, 0, 1).b, 225);
    const CoverPicture grown = ScaleRows(1, 2, 1, 4, {0, 0, 0, 200, 200, 200});
    EXPECT_EQ(PixelAt(grown, 0, 1).r, 50);
    EXPECT_EQ(PixelAt(grown, 0, 2).r, 150);
}
