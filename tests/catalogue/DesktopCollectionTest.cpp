// A music folder as today's tools make it (tests/support/make-desktop-music.py), read by both rule
// sets: under the desktop ones every album of both layouts shows with every one of its track
// files, whatever their format; under the classic ones only the albums in an albums folder do.

#include "catalogue/AlbumIndex.h"
#include "catalogue/AlbumReading.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

using namespace orbalon;
using testing_support::TempDir;

namespace {

struct ExpectedAlbum {
    std::string albumsFolder; // empty when the albums sit in the artist's folder
    std::string shown;        // the album chooser's entry
    std::size_t tracks = 0;
};

// The albums the maker made, by artist; nothing when it could not run.
std::optional<std::map<std::string, std::vector<ExpectedAlbum>>> MakeMusic(const TempDir& dir) {
    dir.write("tsv.py", "import json, sys\n"
                        "for a in json.load(sys.stdin)['albums']:\n"
                        "    print('\\t'.join([a['artist'], a['albumsFolder'], a['album'],\n"
                        "                     str(len(a['tracks']))]))\n");
    const std::string maker = ORBALON_SOURCE_DIR "/tests/support/make-desktop-music.py";
    // By its own first line, which names the system's Python with its Debian modules.
    const std::string command = "'" + maker + "' '" + dir / "music" + "' 2>/dev/null | python3 '" +
                                dir / "tsv.py" + "' > '" + dir / "albums.tsv" + "'";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::map<std::string, std::vector<ExpectedAlbum>> albums;
    std::istringstream lines(testing_support::ReadWholeFile(dir / "albums.tsv"));
    for (std::string artist, folder, shown, count;
         std::getline(lines, artist, '\t') && std::getline(lines, folder, '\t') &&
         std::getline(lines, shown, '\t') && std::getline(lines, count);)
        albums[artist].push_back({folder, shown, std::stoul(count)});
    if (albums.empty())
        return std::nullopt;
    return albums;
}

const std::vector<std::string> kMediaDirs = {"Клипы", "Слайды", "Прочее"};

std::set<std::string> Shown(const AlbumIndex& index) {
    const auto entries = index.ChooserEntries();
    return {entries.begin(), entries.end()};
}

} // namespace

TEST(DesktopCollection, EveryAlbumOfBothLayoutsShowsWithEveryTrackFile) {
    TempDir dir;
    const auto made = MakeMusic(dir);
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
            if (at == entries.end())
                continue;
            const std::string& folder = desktop.AlbumFolders[at - entries.begin()];
            AlbumRequest request{desktop.AlbumsDir + "/" + folder + "/", folder, "Тексты"};
            request.rules = CollectionRules::Desktop;
            EXPECT_EQ(ReadAlbum(request).tracks.size(), album.tracks) << album.shown;
        }
    }
}
