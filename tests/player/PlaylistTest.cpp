/*
 * Checks how playlist files and plain names turn into lists of paths, and how a Playlist's current
 * entry moves. ParseM3u gets text and a base folder directly, while ExpandPlaylistName works on
 * real files in a TempDir through a CaselessResolver, so decoding and name matching are tried on
 * disk. The last test builds up one Playlist, and its expectations depend on the calls before
 * them.
 */
#include "player/Playlist.h"

#include "platform/FileSystem.h"
#include "player/M3uPlaylist.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

using testing_support::TempDir;
using Entries = std::vector<std::string>;

TEST(PlayerM3u, ReadsEntriesAsWindowsPlaylistsWriteThem) {
    struct Case {
        const char* text;
        Entries entries;
    };
    // The fourth case puts a stray CR before "#": it has to be trimmed first, or the comment would
    // come out as an entry.
    const Case cases[] = {
        {"", {}},
        {"#EXTM3U\n#EXTINF:10,Title\n01.mp3\n", {"/music/album/01.mp3"}},
        {"CD1\\01 Track.mp3\r\nCD1\\02.mp3\r\n",
         {"/music/album/CD1/01 Track.mp3", "/music/album/CD1/02.mp3"}},
        {"  /abs/x.mp3  \n\n\n\r# comment\n", {"/abs/x.mp3"}},
        {"last line without end", {"/music/album/last line without end"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseM3u(c.text, "/music/album"), c.entries) << c.text;
}

TEST(PlayerM3u, DecodesWindows1251AndResolvesNamesWithoutCase) {
    TempDir dir;
    const std::string track = dir.write("Альбом/Песня.mp3", "x");
    // "альбом\ПЕСНЯ.mp3" in Windows-1251, with a BOM-less CR LF line end.
    dir.write("list.m3u", "\xE0\xEB\xFC\xE1\xEE\xEC\\\xCF\xC5\xD1\xCD\xDF.mp3\r\n");
    // The list is asked for as LIST.M3U but stored as list.m3u, so the resolver is needed twice:
    // for the list and for the track inside it.
    CaselessResolver resolver;
    EXPECT_EQ(ExpandPlaylistName(dir / "LIST.M3U", resolver), Entries{track});
}

TEST(PlayerM3u, OtherNamesStandForThemselves) {
    TempDir dir;
    const std::string track = dir.write("Track.mp3", "x");
    CaselessResolver resolver;
    EXPECT_EQ(ExpandPlaylistName(dir / "track.MP3", resolver), Entries{track});
    EXPECT_EQ(ExpandPlaylistName(dir / "missing.mp3", resolver), Entries{dir / "missing.mp3"});
    // A missing track still yields its own name, but a missing list yields no entries at all.
    EXPECT_EQ(ExpandPlaylistName(dir / "missing.m3u", resolver), Entries{});
}

TEST(PlayerM3u, AbsolutePathKeepsAbsoluteNames) {
    EXPECT_EQ(AbsolutePath("/a/b.mp3", "/cwd"), "/a/b.mp3");
    EXPECT_EQ(AbsolutePath("b.mp3", "/cwd"), "/cwd/b.mp3");
    EXPECT_EQ(AbsolutePath("b.mp3", "/"), "/b.mp3");
    EXPECT_EQ(AbsolutePath("b.mp3", ""), "b.mp3");
}

TEST(PlayerPlaylist, MovesWithinItsEndsOnly) {
    Playlist playlist;
    EXPECT_FALSE(playlist.current());
    EXPECT_FALSE(playlist.move(1));
    playlist.append({"a", "b"});
    EXPECT_EQ(playlist.current(), 0u);
    EXPECT_FALSE(playlist.move(-1));
    EXPECT_TRUE(playlist.move(1));
    EXPECT_FALSE(playlist.move(1));
    EXPECT_EQ(playlist.currentName(), "b");
    // Appending to a list that already has a current entry leaves that entry current; only the
    // first append selected one, index 0.
    playlist.append({"c"});
    EXPECT_EQ(playlist.currentName(), "b");
    playlist.clear();
    EXPECT_TRUE(playlist.empty());
    EXPECT_EQ(playlist.currentName(), "");
}

} // namespace
} // namespace orbalon
