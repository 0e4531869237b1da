/*
 * Builds throwaway album folders, asks for their cover under the classic and the desktop rules,
 * and checks both the path chosen and the picture decoded. MakeAlbum gives each file a colour by
 * its position in the case, and the middle pixel of the small decoded cover is compared with that
 * colour, so a right path with the wrong bytes still fails. OpenCounter watches a folder through
 * inotify to show which files a read touches; it has to be made after the files are written and
 * before the read. The last test covers the picture embedded in the music, which is asked for
 * through a callback.
 */
#include "CoverPixels.h"
#include "JpegFixture.h"
#include "PngFixture.h"
#include "catalogue/Cover.h"
#include "catalogue/CoverNames.h"
#include "support/TempDir.h"

#include <climits>
#include <gtest/gtest.h>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

using namespace orbalon;
using namespace catalogue_fixtures;
using testing_support::TempDir;

namespace {

// Serves both as the directory made on disk and as the folder name handed to the rules, so "Live
// 1999.jpg" inside it is the folder-named picture.
constexpr const char* kFolder = "Live 1999";

// Junk is a plain file without picture bytes whatever its extension says; Folder is a directory
// that bears the given name, even one like "cover.jpg".
enum class Kind { Jpeg, Png, Junk, Folder };

struct File {
    const char* name;
    Kind kind;
    // Stays 0 for Junk and Folder, where it is not read.
    int side = 0; // pictures are square
};

// Each file of a case its own colour, so that the picture shown tells which file it came from.
Rgb ColourOf(std::size_t index) {
    // Index 0 gives (20, 230, 100) and index 3 gives (140, 140, 100). Neighbours differ by 40 in
    // red and 30 in green, well beyond the tolerance of 8 used below. Indices up to 5 fit a byte;
    // at 6 red would be 260 and wrap to 4.
    return {std::uint8_t(20 + 40 * index), std::uint8_t(230 - 30 * index), 100};
}

std::string BytesOf(const File& f, Rgb colour) {
    switch (f.kind) {
    case Kind::Jpeg:
        return MakeSolidJpeg(f.side, f.side, colour);
    case Kind::Png:
        return MakeSolidPng(f.side, f.side, colour);
    default:
        return "not a picture";
    }
}

// The album folder of the files; the colour of each picture by its name.
std::map<std::string, Rgb> MakeAlbum(const TempDir& dir, const std::vector<File>& files) {
    std::map<std::string, Rgb> colours;
    dir.mkdir(kFolder);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = std::string(kFolder) + "/" + files[i].name;
        // A folder still uses up its index, so the colours of the files after it depend on their
        // place in the list and not on how many pictures came before.
        if (files[i].kind == Kind::Folder) {
            dir.mkdir(path);
            continue;
        }
        dir.write(path, BytesOf(files[i], ColourOf(i)));
        // Junk gets no entry, and the tests read a missing name as "this file may be chosen but
        // must give no picture".
        if (files[i].kind != Kind::Junk)
            colours[files[i].name] = ColourOf(i);
    }
    return colours;
}

// The trailing slash lets the tests append a bare file name to get the path they expect.
std::string AlbumDir(const TempDir& dir) {
    return dir / kFolder + "/";
}

// A JPEG whose size stands behind 200 KB of camera data.
std::string JpegWithLongHeader(int side, Rgb colour) {
    // The two bytes of the start-of-image marker stay in front. Each segment is a marker, the
    // length 0xFFFF, which counts its own two bytes, and 65533 bytes of filler: 65537 bytes in
    // all, so three of them push the frame header back by 196611 bytes.
    const std::string jpeg = MakeSolidJpeg(side, side, colour);
    std::string segments;
    for (int i = 0; i < 3; ++i)
        segments += std::string("\xFF\xE1\xFF\xFF", 4) + std::string(0xFFFF - 2, 'x');
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

// The files of a folder opened since the counter was made, with how often each was: the kernel
// queues each open as it happens, so the count is complete once the opening call has returned.
class OpenCounter {
public:
    // The descriptor is non-blocking because Opened reads until nothing is left; a blocking one
    // would hang there once the queue was empty.
    explicit OpenCounter(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
        EXPECT_TRUE(fd_ && inotify_add_watch(fd_.get(), folder.c_str(), IN_OPEN) >= 0);
    }

    // Reading takes the events off the queue, so a second call would report only opens made after
    // the first.
    std::map<std::string, int> Opened() const {
        std::map<std::string, int> opened;
        // Aligned for the cast to inotify_event below, and large enough for sixteen events with
        // names of the greatest length, so a read always has room for at least one.
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (ssize_t n; (n = read(fd_.get(), buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Opening the watched folder itself arrives without a name, and opening a
                // subfolder carries IN_ISDIR; neither counts as opening a file.
                if (event->len > 0 && (event->mask & IN_ISDIR) == 0)
                    ++opened[event->name];
                // Events vary in size: the name, padded to len bytes, follows the fixed part, so
                // the next event starts after both.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return opened;
    }

private:
    UniqueFd fd_;
};

} // namespace

// Rank 0 is the folder's own name, 1 to 6 are the fixed names in order, and other pictures share
// kAnyPictureRank. Only the last extension is taken off: "cover.jpg.png" is a PNG named
// "cover.jpg", not a cover. A name with nothing before its extension has no rank.
TEST(CoverNames, RankByName) {
    struct Case {
        const char* name;
        std::optional<std::size_t> rank;
    } cases[] = {
        {"Live 1999.jpg", 0},
        {"LIVE 1999.PNG", 0},
        {"live 1999.jpeg", 0},
        {"image.JPG", 1},
        {"Title.png", 2},
        {"cover.jpeg", 3},
        {"Folder.jpg", 4},
        {"FRONT.PNG", 5},
        {"album.jpg", 6},
        {"AlbumArtSmall.jpg", kAnyPictureRank},
        {"cover.jpg.png", kAnyPictureRank},
        {"scan 1.Jpg", kAnyPictureRank},
        {"cover.gif", std::nullopt},
        {"cover", std::nullopt},
        {"cover.jpg.txt", std::nullopt},
        {".png", std::nullopt},
        {"Обложка.JPG", kAnyPictureRank},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoverNameRank(c.name, kFolder), c.rank) << c.name;
    // Letter case is ignored beyond ASCII too, in the file name as in the folder name.
    EXPECT_EQ(CoverNameRank("АЛЬБОМ.jpg", "Альбом"), 0u);
}

// The desktop rules take the best rank, then the larger picture, then the earlier name: "a.png"
// beats "b.jpg" when both are 100 wide. The classic rules look at neither size nor content and
// pass over PNG and ".jpeg" files, so a junk "cover.jpg" is still their choice, while the desktop
// rules go on to "cover.png" of the same rank.
TEST(CoverChoice, ByRankThenSizeUnderBothRules) {
    struct Case {
        std::vector<File> files;
        const char* classic; // the file the classic rules name; nullptr: none
        const char* desktop; // the file the desktop rules choose; nullptr: none
    } cases[] = {
        {{{"Live 1999.jpg", Kind::Jpeg, 10}, {"cover.jpg", Kind::Jpeg, 500}},
         "Live 1999.jpg",
         "Live 1999.jpg"},
        {{{"front.jpg", Kind::Jpeg, 50}, {"front.png", Kind::Png, 300}}, "front.jpg", "front.png"},
        {{{"AlbumArtSmall.jpg", Kind::Jpeg, 75}, {"Folder.jpg", Kind::Jpeg, 300}},
         "AlbumArtSmall.jpg",
         "Folder.jpg"},
        {{{"AlbumArtSmall.jpg", Kind::Jpeg, 75}, {"scan.jpg", Kind::Jpeg, 600}},
         "AlbumArtSmall.jpg",
         "scan.jpg"},
        {{{"b.jpg", Kind::Jpeg, 100}, {"a.png", Kind::Png, 100}}, "b.jpg", "a.png"},
        {{{"IMAGE.JPEG", Kind::Jpeg, 100}, {"title.png", Kind::Png, 300}}, nullptr, "IMAGE.JPEG"},
        {{{"Cover.PNG", Kind::Png, 50},
          {"folder.jpg", Kind::Jpeg, 300},
          {"front.jpg", Kind::Jpeg, 400},
          {"album.jpg", Kind::Jpeg, 500}},
         "album.jpg",
         "Cover.PNG"},
        {{{"image.jpg", Kind::Jpeg, 40}, {"Title.jpg", Kind::Jpeg, 400}}, "image.jpg", "image.jpg"},
        {{{"cover.jpg", Kind::Junk}, {"cover.png", Kind::Png, 20}}, "cover.jpg", "cover.png"},
        {{{"cover.jpg", Kind::Folder}, {"a.PNG", Kind::Png, 20}}, nullptr, "a.PNG"},
        {{{"notes.txt", Kind::Junk}, {"cover.gif", Kind::Junk}}, nullptr, nullptr},
        {{}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto colours = MakeAlbum(dir, c.files);
        const FolderListing album(AlbumDir(dir));
        for (const auto rules : {CollectionRules::Classic, CollectionRules::Desktop}) {
            const char* expected = rules == CollectionRules::Classic ? c.classic : c.desktop;
            const std::string what =
                (rules == CollectionRules::Classic ? "classic: " : "desktop: ") +
                std::string(expected ? expected : "none");
            const auto chosen = ChooseCoverFile(album, kFolder, rules);
            const AlbumCover cover = ReadAlbumCover(album, kFolder, rules, 8, 8);
            if (expected == nullptr) {
                EXPECT_FALSE(chosen) << what;
                EXPECT_FALSE(cover.file || cover.picture) << what;
                continue;
            }
            EXPECT_EQ(chosen, AlbumDir(dir) + expected) << what;
            EXPECT_EQ(cover.file, chosen) << what;
            // For the junk "cover.jpg" under the classic rules the file is named but no colour is
            // on record, so the cover must carry a path and no picture.
            const auto colour = colours.find(expected);
            ASSERT_EQ(cover.picture.has_value(), colour != colours.end()) << what;
            if (cover.picture)
                ExpectNear(PixelAt(*cover.picture, 4, 4), colour->second, 8, what);
        }
    }
}

// Both files have the same rank, and "a.jpg" comes first by name but is smaller. Only a size found
// behind the long header lets "b.jpg" win, and the blue pixel shows it was decoded as well.
TEST(CoverChoice, SizeReadPastALongHeader) {
    TempDir dir;
    dir.write(std::string(kFolder) + "/a.jpg", MakeSolidJpeg(300, 300, {200, 10, 10}));
    dir.write(std::string(kFolder) + "/b.jpg", JpegWithLongHeader(400, {10, 10, 200}));
    const AlbumCover cover =
        ReadAlbumCover(FolderListing(AlbumDir(dir)), kFolder, CollectionRules::Desktop, 8, 8);
    EXPECT_EQ(cover.file, AlbumDir(dir) + "b.jpg");
    ASSERT_TRUE(cover.picture);
    ExpectNear(PixelAt(*cover.picture, 4, 4), {10, 10, 200}, 8, "the larger one");
}

TEST(CoverChoice, LargestOfManyPicturesOfOneRank) {
    // More than are read at a time: the largest in a later batch, a picture as large after it.
    TempDir dir;
    for (int i = 0; i < 40; ++i) {
        // Entries 25 and 30 are 40 wide, the others 10 to 16. Numbering from 10 keeps two digits
        // in each name, so name order is index order, and the tie goes to entry 25, "scan 35.jpg",
        // over "scan 40.jpg".
        const int side = i == 25 || i == 30 ? 40 : 10 + i % 7;
        const std::string name = "scan " + std::to_string(10 + i) + ".jpg";
        dir.write(std::string(kFolder) + "/" + name, MakeSolidJpeg(side, side, ColourOf(i % 6)));
    }
    EXPECT_EQ(ChooseCoverFile(FolderListing(AlbumDir(dir)), kFolder, CollectionRules::Desktop),
              AlbumDir(dir) + "scan 35.jpg");
}

// Only files of the best rank present may be opened, and once each, so measuring and decoding must
// share one opening. With two "front" pictures both are opened to compare them, but the larger
// "scan.jpg" of a lower rank is left alone.
TEST(CoverChoice, EachCandidateOpenedOnceAndNoOtherFile) {
    struct Case {
        std::vector<File> files;
        CollectionRules rules;
        std::map<std::string, int> opened;
    } cases[] = {
        {{{"front.jpg", Kind::Jpeg, 50},
          {"front.png", Kind::Png, 300},
          {"scan.jpg", Kind::Jpeg, 600},
          {"notes.txt", Kind::Junk}},
         CollectionRules::Desktop,
         {{"front.jpg", 1}, {"front.png", 1}}},
        {{{"cover.jpg", Kind::Jpeg, 50}, {"a.jpg", Kind::Jpeg, 300}},
         CollectionRules::Desktop,
         {{"cover.jpg", 1}}},
        {{{"notes.txt", Kind::Junk}}, CollectionRules::Desktop, {}},
        {{{"cover.jpg", Kind::Jpeg, 50}, {"a.jpg", Kind::Jpeg, 300}},
         CollectionRules::Classic,
         {{"a.jpg", 1}}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        MakeAlbum(dir, c.files);
        const FolderListing album(AlbumDir(dir));
        // Made after MakeAlbum, whose writes open the same files and would otherwise be counted.
        const OpenCounter counter(AlbumDir(dir));
        ReadAlbumCover(album, kFolder, c.rules, 8, 8, [] { return std::nullopt; });
        EXPECT_EQ(counter.Opened(), c.opened) << ::testing::PrintToString(c.opened);
    }
}

// The callback is the last resort of the desktop rules: it runs once when the folder yields no
// picture, and not at all when a picture file is found or the classic rules apply. Embedded bytes
// that are no picture give an empty cover, not an error.
TEST(CoverChoice, EmbeddedPictureOnlyWhenTheFolderHasNone) {
    const Rgb red{200, 10, 10}, blue{10, 10, 200};
    struct Case {
        const char* what;
        std::vector<File> files;
        std::optional<std::string> embedded;
        CollectionRules rules;
        std::optional<Rgb> shown;
        bool embeddedAsked;
    } cases[] = {
        {"a PNG, no picture file",
         {},
         MakeSolidPng(30, 30, red),
         CollectionRules::Desktop,
         red,
         true},
        {"a JPEG, only other files",
         {{"notes.txt", Kind::Junk}},
         MakeSolidJpeg(30, 30, blue),
         CollectionRules::Desktop,
         blue,
         true},
        {"a picture file wins",
         {{"scan.png", Kind::Png, 20}},
         MakeSolidPng(30, 30, red),
         CollectionRules::Desktop,
         ColourOf(0),
         false},
        {"none embedded", {}, std::nullopt, CollectionRules::Desktop, std::nullopt, true},
        {"not a picture", {}, "not a picture", CollectionRules::Desktop, std::nullopt, true},
        {"classic rules never look",
         {},
         MakeSolidPng(30, 30, red),
         CollectionRules::Classic,
         std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        MakeAlbum(dir, c.files);
        int asked = 0;
        const EmbeddedCover embedded = [&]() -> std::optional<std::vector<std::uint8_t>> {
            ++asked;
            if (!c.embedded)
                return std::nullopt;
            return std::vector<std::uint8_t>(c.embedded->begin(), c.embedded->end());
        };
        const AlbumCover cover =
            ReadAlbumCover(FolderListing(AlbumDir(dir)), kFolder, c.rules, 8, 8, embedded);
        EXPECT_EQ(asked, c.embeddedAsked ? 1 : 0) << c.what;
        // The path is set only for a picture file in the folder; a cover taken from embedded bytes
        // has a picture but no file.
        EXPECT_EQ(cover.file.has_value(), !c.files.empty() && c.files[0].kind == Kind::Png)
            << c.what;
        ASSERT_EQ(cover.picture.has_value(), c.shown.has_value()) << c.what;
        if (c.shown)
            ExpectNear(PixelAt(*cover.picture, 4, 4), *c.shown, 8, c.what);
    }
}
