// A music folder as today's tools make it, opened as `orbalon DIR` opens it: under the desktop
// rules the session shows every artist's albums of both layouts, and each album its year, its
// cover and its tracks, titled and ordered, whatever their format; under the classic rules only
// the artists with an albums folder have albums.

#include "metadata/TrackInfoText.h"
#include "session/Session.h"
#include "support/DesktopMusic.h"
#include "support/Recorders.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace orbalon {
namespace {

using testing_support::ExpectedAlbum;
using testing_support::TempDir;
using Lines = std::vector<std::string>;

constexpr CoverSize kCover{230, 230};

class SessionDesktop : public testing::Test {
protected:
    SessionDesktop() {
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", config.path().c_str(), 1);
    }
    // The folder opened for this run, in a program folder whose config.ini says which rules.
    WindowView Open(const char* classic) {
        program.write("config.ini", std::string("[Options]\nCLASSIC=") + classic + "\n");
        const std::string dir = program.path() + "/";
        session = std::make_unique<Session>(
            SessionServices{clock, shell, 0},
            ProgramFolders{dir, dir, "mp3", music.path() + "/music", true}, "/nowhere", [] {});
        return session->Start(kCover);
    }

    TempDir program, config, music;
    testing_support::FakeClock clock;
    testing_support::StartRecorder shell;
    testing_support::MessageBoxRecorder boxes;
    std::unique_ptr<Session> session;
};

Lines TrackLines(const ExpectedAlbum& album) {
    Lines lines;
    for (std::size_t i = 0; i < album.titles.size(); ++i)
        lines.push_back(TrackDisplayLine(i, album.titles[i]));
    return lines;
}

TEST_F(SessionDesktop, EveryAlbumShowsAsItsToolsMadeItAndTheClassicRulesKeepToTheAlbumsFolder) {
    const auto made = testing_support::MakeDesktopMusic(music);
    if (!made)
        GTEST_SKIP() << "make-desktop-music.py could not make the folder (python3 or convert)";
    for (const char* classic : {"0", "1"}) {
        SCOPED_TRACE(testing::Message() << "CLASSIC=" << classic);
        const WindowView start = Open(classic);
        ASSERT_TRUE(start.artists);
        const Lines& artists = start.artists->entries;
        for (const auto& [artist, albums] : *made) {
            SCOPED_TRACE(artist);
            const auto at = std::find(artists.begin(), artists.end(), artist);
            ASSERT_NE(at, artists.end());
            const WindowView chosen =
                session->ChooseArtist({static_cast<int>(at - artists.begin()), artist}, kCover);
            ASSERT_TRUE(chosen.albums);
            const Lines& entries = chosen.albums->entries;
            const bool inAlbumsFolder = !albums.front().albumsFolder.empty();
            if (classic == std::string("1")) {
                EXPECT_EQ(entries.size(), inAlbumsFolder ? albums.size() : 0u);
                continue;
            }
            ASSERT_EQ(entries.size(), albums.size());
            for (const ExpectedAlbum& album : albums) {
                SCOPED_TRACE(album.shown);
                const auto entry = std::find(entries.begin(), entries.end(), album.shown);
                ASSERT_NE(entry, entries.end());
                const WindowView shown = session->ChooseAlbum(
                    {static_cast<int>(entry - entries.begin()), album.shown}, kCover);
                ASSERT_TRUE(shown.album);
                EXPECT_EQ(shown.album->lines, TrackLines(album));
                EXPECT_EQ(shown.album->yearCaption,
                          "Год выпуска: " +
                              (album.year.empty() ? std::string(kNoYear) : album.year));
                ASSERT_TRUE(shown.cover);
                EXPECT_EQ(shown.cover->picture.has_value(), !album.cover.empty());
                ASSERT_TRUE(shown.info);
                EXPECT_EQ(shown.info->number, TrackNumberText(album.numbers.front()));
            }
        }
    }
}

} // namespace
} // namespace orbalon
