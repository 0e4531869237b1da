// A real main window over the hostile collection: every artist, album and track is shown, nothing
// hangs or crashes, no message box appears but the program's own, and every name reaches the
// player exactly as it is, as one argument or one message, never through a command interpreter.

#include "HostileCollection.h"
#include "Watchdog.h"
#include "app/WindowFixture.h"
#include "platform/Shell.h"
#include "platform/WindowMessages.h"
#include "platform/WindowTestSupport.h"

#include <QComboBox>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <set>
#include <utility>

namespace {

using namespace orbalon;
using namespace std::chrono_literals;
using hostile::HostileNames;

const std::string kPlayer = "/opt/player/orbalon-player";

// What browsing showed: for each artist folder, the number of tracks of each of its albums.
using Shown = std::map<std::string, std::multiset<int>>;

class HostileCollectionWindow : public testing_support::WindowTest {
protected:
    HostileCollectionWindow() : collection(hostile::BuildHostileCollection(program)) {}

    // The window, past the one message start-up may show: no player is installed here.
    TForm1Probe& Open() {
        TForm1Probe& f = OpenWindow();
        f.TIni.WinAmpExe = kPlayer;
        EXPECT_LE(boxes.messages.size(), 1u);
        for (const std::string& message : std::exchange(boxes.messages, {}))
            EXPECT_EQ(message, kWinAmpMissingMessage);
        return f;
    }

    // The artist folder the window shows, as a name below the collection root.
    std::string ShownArtist() const {
        const std::string prefix = collection.root + "/";
        const std::string& dir = probe->TIni.ArtistDir;
        return dir.starts_with(prefix) ? dir.substr(prefix.size()) : dir;
    }

    Shown BrowseEverything() {
        Shown shown;
        for (int a = 0; a < probe->MainBox->count(); ++a) {
            probe->MainBox->setCurrentIndex(a);
            probe->MainBoxChange();
            auto& albums = shown[ShownArtist()];
            for (int b = 0; b < probe->AlbumBox->count(); ++b) {
                probe->AlbumBox->setCurrentIndex(b);
                probe->AlbumBoxChange();
                for (int t = 0; t < probe->TracksList->count(); ++t)
                    probe->TracksList->setCurrentRow(t); // runs TracksListClick
                albums.insert(probe->TracksList->count());
            }
        }
        return shown;
    }

    Shown Expected() const {
        Shown expected;
        for (const std::string& artist : HostileNames())
            expected[artist] = {static_cast<int>(HostileNames().size())};
        // The odd album lists its empty, huge, claiming and locked files; the link up to the
        // artist is an album without tracks.
        expected[hostile::kOddArtist] = {4, 0};
        const std::vector<int> oneTrackEach(hostile::kManyAlbums, 1);
        expected[hostile::kManyAlbumsArtist] = {oneTrackEach.begin(), oneTrackEach.end()};
        expected[hostile::kLongAlbumArtist] = {hostile::kLongAlbumTracks};
        return expected;
    }

    // Shows the artist and its one album; the album folder of that name, with a trailing "/".
    std::string OpenHostileAlbum(const std::string& artist) {
        for (int a = 0; a < probe->MainBox->count(); ++a) {
            probe->MainBox->setCurrentIndex(a);
            probe->MainBoxChange();
            if (ShownArtist() == artist)
                return probe->TIni.AlbumDir;
        }
        ADD_FAILURE() << "artist not shown: " << artist;
        return {};
    }

    // The full paths of the tracks of every hostile name in album folder dir.
    static std::vector<std::string> HostileTrackPaths(const std::string& dir) {
        std::vector<std::string> paths;
        for (const std::string& name : HostileNames())
            paths.push_back(dir + hostile::TrackFileName(name));
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // The file argument of every shell start so far, which must each hand over exactly one file.
    std::vector<std::string> TakeShellFiles(const std::vector<std::string>& before) {
        std::vector<std::string> files;
        for (const ShellCall& call : std::exchange(shellCalls, {})) {
            EXPECT_EQ(call.program, kPlayer);
            const bool shaped = call.arguments.size() == before.size() + 1 &&
                                std::equal(before.begin(), before.end(), call.arguments.begin());
            EXPECT_TRUE(shaped) << call.arguments.size() << " arguments";
            if (shaped)
                files.push_back(call.arguments.back());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    static std::vector<std::string> AddedFiles(const std::vector<WindowMessage>& messages) {
        std::vector<std::string> files;
        for (const WindowMessage& m : messages) {
            if (m.msg != WM_COPYDATA)
                continue;
            EXPECT_TRUE(m.data.ends_with('\0'));
            files.push_back(m.data.substr(0, m.data.size() - 1));
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    void PlayEveryTrack(bool addMode) {
        probe->AddMode = addMode;
        for (int t = 0; t < probe->TracksList->count(); ++t) {
            probe->TracksList->setCurrentRow(t);
            probe->PlayActionExecute();
        }
    }

    hostile::HostileCollection collection;
    std::vector<ShellCall>& shellCalls = shell.calls;

private:
};

TEST_F(HostileCollectionWindow, EveryViewIsBuiltWithoutHangOrForeignMessage) {
    const hostile::Watchdog watchdog("browsing the hostile collection", 240s);
    if (collection.lockedTrackReadable)
        std::cout << "[   NOTE   ] running with the right to read any file (root): the file "
                     "without read permission is read like any other\n";
    TForm1Probe& f = Open();
    EXPECT_EQ(f.MainBox->count(), static_cast<int>(collection.artists.size()));
    const unsigned long long readBefore = hostile::BytesReadSoFar();
    const Shown shown = BrowseEverything();
    // The 4 GB file and the file whose tag claims 256 MB are never read whole.
    EXPECT_LT(hostile::BytesReadSoFar() - readBefore, 16ull << 20);
    EXPECT_EQ(shown, Expected());

    // Only the file that exists but cannot be opened may report its error.
    for (const std::string& message : boxes.messages) {
        EXPECT_FALSE(collection.lockedTrackReadable) << message;
        EXPECT_NE(message.find(collection.lockedTrack), std::string::npos) << message;
    }
    EXPECT_EQ(shellCalls, std::vector<ShellCall>{});
}

TEST_F(HostileCollectionWindow, SelectedTracksReachTheShellAsSingleExactArguments) {
    Open();
    for (const std::string& artist : HostileNames()) {
        SCOPED_TRACE(artist);
        const std::string dir = OpenHostileAlbum(artist);
        if (dir.empty())
            continue;
        EXPECT_EQ(dir, collection.root + "/" + artist + "/Альбомы/" + artist + "/");
        PlayEveryTrack(false);
        EXPECT_EQ(TakeShellFiles({}), HostileTrackPaths(dir));
        PlayEveryTrack(true); // no player runs: the shell starts one with the file added
        EXPECT_EQ(TakeShellFiles({"/Add"}), HostileTrackPaths(dir));
    }
    EXPECT_EQ(boxes.messages, std::vector<std::string>{});
}

TEST_F(HostileCollectionWindow, QueuedAndAddedTracksReachThePlayerExactly) {
    TForm1Probe& f = Open();
    testing_support::RecordingWindow player;
    ASSERT_TRUE(player.exists());
    std::size_t seen = 0;
    const auto newMessages = [&] {
        const auto all = player.received();
        std::vector<WindowMessage> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen),
                                         all.end());
        seen = all.size();
        return fresh;
    };
    for (const std::string& artist : HostileNames()) {
        SCOPED_TRACE(artist);
        const std::string dir = OpenHostileAlbum(artist);
        if (dir.empty())
            continue;
        PlayEveryTrack(true);
        EXPECT_EQ(AddedFiles(newMessages()), HostileTrackPaths(dir));

        f.AddMode = false;
        f.SpeedButton2Click();
        if (artist == hostile::PlaylistAlbum()) { // its own playlist goes on the command line
            EXPECT_EQ(TakeShellFiles({}), std::vector{dir + artist + ".m3u"});
            EXPECT_FALSE(f.Timer1->isActive());
            continue;
        }
        f.Timer1Timer();
        EXPECT_EQ(AddedFiles(newMessages()), HostileTrackPaths(dir));
        EXPECT_FALSE(f.Timer1->isActive());
    }
    EXPECT_EQ(shellCalls, std::vector<ShellCall>{});
}

TEST_F(HostileCollectionWindow, QueueWithoutPlayerStartsItWithNoFileAndWaits) {
    TForm1Probe& f = Open();
    for (const std::string& artist : HostileNames()) {
        SCOPED_TRACE(artist);
        if (OpenHostileAlbum(artist).empty() || artist == hostile::PlaylistAlbum())
            continue;
        f.SpeedButton2Click();
        f.Timer1Timer(); // still no window: nothing is sent, the queue keeps waiting
        EXPECT_TRUE(f.Timer1->isActive());
        EXPECT_EQ(std::exchange(shellCalls, {}), (std::vector{ShellCall{kPlayer, {}}}));
        f.Timer1->stop();
    }
}

TEST_F(HostileCollectionWindow, MediaFolderOfAHostileArtistOpensAsOneArgument) {
    TForm1Probe& f = Open();
    const std::string& artist = HostileNames().front();
    ASSERT_FALSE(OpenHostileAlbum(artist).empty());
    f.Button2Click(); // the clips folder
    EXPECT_EQ(shellCalls,
              (std::vector{ShellCall{"xdg-open", {collection.root + "/" + artist + "/Клипы"}}}));
}

} // namespace
