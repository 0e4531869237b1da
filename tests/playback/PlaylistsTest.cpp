/*
 * Checks how an album's playlist is looked up, first as a list of candidate paths and then as a
 * search among real files in a temporary folder. The candidates are joined directly to the folder,
 * so each folder is passed with its trailing slash.
 */
#include "playback/Playlists.h"

#include "support/Cp1251.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

using testing_support::Cp1251;
using testing_support::TempDir;

TEST(Playlists, CandidatesInTheirOrder) {
    EXPECT_EQ(PlaylistCandidates("/m/A/", "Лучшее"),
              (std::vector<std::string>{"/m/A/playlist.m3u", "/m/A/list.m3u", "/m/A/Лучшее.m3u"}));
}

TEST(Playlists, TheFirstExistingCandidateWins) {
    struct Case {
        const char* what;
        std::vector<const char*> files;
        // The bare name; the test puts the folder before it. Empty when no candidate is there.
        std::optional<const char*> found;
    };
    const Case cases[] = {
        {"both lists", {"playlist.m3u", "list.m3u", "Лучшее.m3u"}, "playlist.m3u"},
        {"list.m3u only", {"list.m3u", "Лучшее.m3u"}, "list.m3u"},
        {"named after the album", {"Лучшее.m3u", "other.m3u"}, "Лучшее.m3u"},
        {"none", {"other.m3u"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, or the files of an earlier one would be found.
        TempDir album;
        for (const char* name : c.files)
            album.write(name, "#EXTM3U\n");
        const std::string dir = album.path() + "/";
        const std::optional<std::string> found = FindAlbumPlaylist(dir, "Лучшее");
        if (c.found)
            EXPECT_EQ(found, dir + *c.found);
        else
            EXPECT_EQ(found, std::nullopt);
    }
}

TEST(Playlists, AnAlbumNamedInWindows1251FindsItsPlaylistByItsName) {
    TempDir album;
    const std::string onDisk = album.write(Cp1251("Лучшее.m3u"), "#EXTM3U\n");
    EXPECT_EQ(FindAlbumPlaylist(album.path() + "/", "Лучшее"), onDisk);
    // Letter case is ignored in Cyrillic too, and the path comes back in the bytes it has on disk.
    EXPECT_EQ(FindAlbumPlaylist(album.path() + "/", "ЛУЧШЕЕ"), onDisk);
}

TEST(Playlists, AFolderOfTheNameIsNoPlaylist) {
    TempDir album;
    // The folder takes the first candidate's name, so the search has to go on to the second.
    album.mkdir("playlist.m3u");
    album.write("list.m3u", "");
    EXPECT_EQ(FindAlbumPlaylist(album.path() + "/", "X"), album.path() + "/list.m3u");
}

} // namespace
} // namespace orbalon
