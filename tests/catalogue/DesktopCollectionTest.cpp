// A music folder as today's tools make it (tests/support/make-desktop-music.py), read by both rule
// sets: under the desktop ones every album of both layouts shows its year, its cover and every one
// of its tracks, numbered, titled and ordered, whatever their format; under the classic ones only
// the albums in an albums folder show.

#include "catalogue/AlbumIndex.h"
#include "catalogue/AlbumReading.h"
#include "support/DesktopMusic.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

using namespace orbalon;
using testing_support::ExpectedAlbum;
using testing_support::TempDir;

namespace {

const std::vector<std::string> kMediaDirs = {"Клипы", "Слайды", "Прочее"};

std::set<std::string> Shown(const AlbumIndex& index) {
    const auto entries = index.ChooserEntries();
    return {entries.begin(), entries.end()};
}

void ExpectAlbumAsMade(const AlbumIndex& index, std::size_t at, const ExpectedAlbum& album) {
    SCOPED_TRACE(album.shown);
    const std::string& folder = index.AlbumFolders[at];
    AlbumRequest request{index.AlbumsDir + "/" + folder + "/", folder, "Тексты"};
    request.rules = CollectionRules::Desktop;
    const AlbumReading view = ReadAlbum(request);
    EXPECT_EQ(view.tracks.TrackNumbers, album.numbers);
    EXPECT_EQ(view.tracks.TrackTitles, album.titles);
    // The folder's name or the year index first, then the first track's tag.
    const std::string& year = index.AlbumYears[at];
    const std::string shownYear = year != kNoYear               ? year
                                  : view.firstTrackYear.empty() ? std::string(kNoYear)
                                                                : view.firstTrackYear;
    EXPECT_EQ(shownYear, album.year.empty() ? std::string(kNoYear) : album.year);
    EXPECT_EQ(view.cover.has_value(), !album.cover.empty());
    if (album.cover != "embedded") {
        EXPECT_EQ(view.coverFile.value_or(request.albumDir), request.albumDir + album.cover);
    }
}

} // namespace

TEST(DesktopCollection, EveryAlbumOfBothLayoutsShowsAsItsToolsMadeIt) {
    TempDir dir;
    const auto made = testing_support::MakeDesktopMusic(dir);
    if (!made)
        GTEST_SKIP() << "make-desktop-music.py could not make the folder (python3 or convert)";
    for (const auto& [artist, albums] : *made) {
        SCOPED_TRACE(artist);
        const std::string artistDir = dir / ("music/" + artist);
        const AlbumIndex desktop =
            BuildAlbumIndex(artistDir, {CollectionRules::Desktop, std::nullopt, kMediaDirs});
        const AlbumIndex classic =
            BuildAlbumIndex(artistDir, {CollectionRules::Classic, std::nullopt, kMediaDirs});
        std::set<std::string> expected;
        for (const auto& album : albums)
            expected.insert(album.shown);
        EXPECT_EQ(Shown(desktop), expected);
        const bool inAlbumsFolder = !albums.front().albumsFolder.empty();
        EXPECT_EQ(Shown(classic), inAlbumsFolder ? expected : std::set<std::string>{});
        EXPECT_EQ(desktop.AlbumsDir,
                  inAlbumsFolder ? artistDir + "/" + albums.front().albumsFolder : artistDir);

        const auto entries = desktop.ChooserEntries();
        for (const auto& album : albums) {
            const auto at = std::find(entries.begin(), entries.end(), album.shown);
            if (at != entries.end())
                ExpectAlbumAsMade(desktop, static_cast<std::size_t>(at - entries.begin()), album);
        }
    }
}
