// A music folder as today's tools make it (tests/support/make-desktop-music.py), read by both rule
// sets: under the desktop ones every album of both layouts shows its year, its cover and every one
// of its tracks, numbered, titled and ordered, whatever their format; under the classic ones only
// the albums in an albums folder show.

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

using Texts = std::vector<std::string>;

struct ExpectedAlbum {
    std::string albumsFolder; // empty when the albums sit in the artist's folder
    std::string shown;        // the album chooser's entry
    std::string year;         // empty for none
    std::string cover;        // the picture file's name, "embedded", or empty for none
    Texts numbers;            // in the order the track list shows them
    Texts titles;
};

// The maker's albums, one a line: artist, albums folder, entry, year, cover, then the number and
// the title of each track.
constexpr const char* kAlbumLines =
    "import json, sys\n"
    "for a in json.load(sys.stdin)['albums']:\n"
    "    fields = [a['artist'], a['albumsFolder'], a['album'], a['year'] or '', a['cover'] or '']\n"
    "    print('\\t'.join(fields + [text for track in a['tracks'] for text in track]))\n";

Texts Fields(const std::string& line) {
    Texts fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

// The albums the maker made, by artist; nothing when it could not run.
std::optional<std::map<std::string, std::vector<ExpectedAlbum>>> MakeMusic(const TempDir& dir) {
    dir.write("lines.py", kAlbumLines);
    const std::string maker = ORBALON_SOURCE_DIR "/tests/support/make-desktop-music.py";
    // By its own first line, which names the system's Python with its Debian modules.
    const std::string command = "'" + maker + "' '" + dir / "music" + "' 2>/dev/null | python3 '" +
                                dir / "lines.py" + "' > '" + dir / "albums.tsv" + "'";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::map<std::string, std::vector<ExpectedAlbum>> albums;
    std::istringstream lines(testing_support::ReadWholeFile(dir / "albums.tsv"));
    for (std::string line; std::getline(lines, line);) {
        const Texts fields = Fields(line + "\t");
        if (fields.size() < 5)
            return std::nullopt;
        ExpectedAlbum album{fields[1], fields[2], fields[3], fields[4], {}, {}};
        for (std::size_t i = 5; i + 1 < fields.size(); i += 2) {
            album.numbers.push_back(fields[i]);
            album.titles.push_back(fields[i + 1]);
        }
        albums[fields[0]].push_back(std::move(album));
    }
    if (albums.empty())
        return std::nullopt;
    return albums;
}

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
            if (at != entries.end())
                ExpectAlbumAsMade(desktop, static_cast<std::size_t>(at - entries.begin()), album);
        }
    }
}
