// The browsing chain of the session with no window: tables of events, each with what the window
// shows after it, the views applied as the window applies them. Every table runs twice, with the
// files read as each event comes and on the session's read threads.

#include "session/Session.h"

#include "JpegFixture.h"
#include "Mp3Builder.h"
#include "PictureFixture.h"
#include "session/SessionProbe.h"
#include "support/Recorders.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace orbalon {
namespace {

using testing_support::TempDir;
using Lines = std::vector<std::string>;

// What the window's controls show, built up from the views as the window renders them.
struct Screen {
    Lines artists;
    Lines albums;
    bool mediaButtons = false;
    bool cover = false;
    std::string year;
    Lines tracks;
    bool lyricsShown = true;
    Lines lyrics;
    std::string title;
    std::string number;
    std::string mpeg;
    std::string position;

    void Apply(const WindowView& view) {
        if (view.artists)
            artists = view.artists->entries.empty() ? Lines{view.artists->noArtistsEntry}
                                                    : view.artists->entries;
        if (view.albums) {
            albums = view.albums->entries;
            mediaButtons = view.albums->mediaButtons;
        }
        if (view.album) {
            year = view.album->yearCaption;
            tracks = view.album->lines;
        }
        if (view.cover)
            cover = view.cover->picture.has_value();
        if (view.lyrics) {
            lyricsShown = view.lyrics->visible;
            lyrics = view.lyrics->lines;
        }
        if (view.info) {
            title = view.info->title;
            number = view.info->number;
            if (!view.info->keepFileData)
                mpeg = view.info->mpegVersion;
        }
        if (view.position)
            position = view.position->caption;
    }
    bool operator==(const Screen&) const = default;
};

void PrintTo(const Screen& s, std::ostream* os) {
    auto list = [os](const char* name, const Lines& lines) {
        *os << name << " [";
        for (const std::string& line : lines)
            *os << "\"" << line << "\" ";
        *os << "] ";
    };
    list("artists", s.artists);
    list("albums", s.albums);
    *os << "media " << s.mediaButtons << " cover " << s.cover << " year \"" << s.year << "\" ";
    list("tracks", s.tracks);
    *os << "lyrics " << (s.lyricsShown ? "shown " : "hidden ");
    list("", s.lyrics);
    *os << "title \"" << s.title << "\" number \"" << s.number << "\" mpeg \"" << s.mpeg
        << "\" position \"" << s.position << "\"";
}

// One MPEG-1 Layer III frame header at 128 kbit/s and 44.1 kHz, then silence.
std::string Mp3Frame() {
    std::string bytes("\xFF\xFB\x90\x00", 4);
    bytes.resize(418, '\0');
    return bytes;
}

class SessionChain : public testing::TestWithParam<std::size_t> {
protected:
    // Two artists; the first has two albums, the earlier with a cover, lyrics in its lyrics
    // folder and in texts.dat; the second has none.
    SessionChain() {
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", config.path().c_str(), 1);
        const std::string album = "mp3/Ария/Альбомы/1985 - Первый/";
        program.write(album + "01 - Intro.mp3", Mp3Frame());
        program.write(album + "02 - Весна.mp3", "");
        program.write(album + "Тексты/01.txt", "Первая\r\nвторая");
        program.write(album + "image.jpg", "not a picture");
        program.write("mp3/Ария/Альбомы/Beta/Song.mp3", "");
        program.write("mp3/Ария/Альбомы/albums.txt", "beta=1990\r\n");
        program.mkdir("mp3/Ария/Клипы");
        program.mkdir("mp3/Кино/Альбомы");
        program.write("texts.dat", "Весна!\n*\nКапель\n@\n");
    }

    Session& Open() {
        const std::string dir = program.path() + "/";
        session = std::make_unique<Session>(SessionServices{clock, shell, GetParam()},
                                            ProgramFolders{dir, dir, "mp3", {}, true}, "/nowhere",
                                            [this] { Wake(); });
        Show(session->Start({230, 230}));
        return *session;
    }

    // The event's view, then every read it started, as each arrives.
    void Show(WindowView view) {
        screen.Apply(view);
        while (!session->Idle()) {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(woken.wait_for(lock, std::chrono::seconds(30), [&] { return wakes > 0; }))
                << "a read never arrived";
            wakes = 0;
            lock.unlock();
            arrivals.push_back(session->ArrivedReads());
            screen.Apply(arrivals.back());
        }
    }
    void Wake() {
        const std::lock_guard lock(mutex);
        ++wakes;
        woken.notify_all();
    }

    TempDir program, config;
    testing_support::FakeClock clock;
    testing_support::StartRecorder shell;
    testing_support::MessageBoxRecorder boxes;
    Screen screen;
    std::vector<WindowView> arrivals; // every view of the reads, in the order they were taken
    std::mutex mutex;
    std::condition_variable woken;
    int wakes = 0;
    std::unique_ptr<Session> session;
};

Screen FirstAlbum() {
    Screen s;
    s.artists = {"Ария", "Кино"};
    s.albums = {"Первый", "Beta"};
    s.mediaButtons = true;
    s.cover = false; // its only picture is no JPEG
    s.year = "Год выпуска: 1985";
    s.tracks = {"1.     Intro", "2.     Весна"};
    s.lyrics = {"Первая", "вторая"};
    s.title = "Intro";
    s.number = "Запись №01";
    s.mpeg = "MPEG1 Layer3";
    s.position = "Ария";
    return s;
}

TEST_P(SessionChain, StartShowsTheFirstArtistsFirstAlbumAndItsFirstTrack) {
    Open();
    EXPECT_EQ(screen, FirstAlbum());
    EXPECT_EQ(SessionProbe(*session).TIni.AlbumDir,
              program.path() + "/mp3/Ария/Альбомы/1985 - Первый/");
    // No player anywhere: the user is told once.
    EXPECT_EQ(boxes.messages, Lines{"WinAmp не обнаружен!"});
}

TEST_P(SessionChain, EachEventShowsWhatItsChainGives) {
    Session& s = Open();
    struct Step {
        const char* what;
        std::function<WindowView()> event;
        std::function<void(Screen&)> change;
    };
    const Step steps[] = {
        {"a track with lyrics in texts.dat", [&] { return s.SelectTrack(1); },
         [](Screen& e) {
             e.lyrics = {"Капель"};
             e.title = "Весна";
             e.number = "Запись №02";
             e.mpeg = "";
         }},
        {"a row the list does not hold changes nothing", [&] { return s.SelectTrack(5); },
         [](Screen&) {}},
        {"the other album: its year, its track, no lyrics",
         [&] {
             return s.ChooseAlbum({1, "Beta"}, {230, 230});
         },
         [](Screen& e) {
             e.year = "Год выпуска: 1990";
             e.tracks = {"1.     Song"};
             e.lyricsShown = false;
             e.lyrics = {};
             e.title = "Song";
             e.number = "Запись №1";
         }},
        {"an album text edited into no entry changes nothing",
         [&] {
             return s.ChooseAlbum({0, "Перв"}, {230, 230});
         },
         [](Screen&) {}},
        {"an artist without albums empties the chooser and keeps the view",
         [&] {
             return s.ChooseArtist({1, "Кино"}, {230, 230});
         },
         [](Screen& e) {
             e.albums = {};
             e.mediaButtons = false;
             e.position = "Кино";
         }},
        {"a typed name that is no folder",
         [&] {
             return s.ChooseArtist({1, "Ар"}, {230, 230});
         },
         [](Screen& e) { e.position = "Ар"; }},
        {"an artist typed in another letter case opens its first album",
         [&] {
             return s.ChooseArtist({-1, "ария"}, {230, 230});
         },
         [](Screen& e) {
             e = FirstAlbum();
             e.position = "ария";
         }},
    };
    Screen expected = FirstAlbum();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Show(step.event());
        step.change(expected);
        EXPECT_EQ(screen, expected);
    }
}

// Under the classic rules a picture named like its album folder is decoded before the folder is
// listed: each album still shows its own picture, beside its own tracks.
TEST_P(SessionChain, ACoverNamedLikeItsFolderShowsWithItsOwnAlbum) {
    using catalogue_fixtures::MakeSolidJpeg;
    const std::string albums = "mp3/Ария/Альбомы/";
    program.write(albums + "1985 - Первый/1985 - Первый.jpg", MakeSolidJpeg(16, 16, {200, 0, 0}));
    program.write(albums + "Beta/Beta.jpg", MakeSolidJpeg(16, 16, {0, 0, 200}));
    // The red of the cover shown last: from the reads that arrived, else from the event's own
    // view (where the reads are done as the event comes).
    const auto shownRed = [this](const WindowView& event) {
        auto last = std::find_if(arrivals.rbegin(), arrivals.rend(),
                                 [](const WindowView& v) { return v.cover.has_value(); });
        const WindowView& view = last != arrivals.rend() ? *last : event;
        if (!view.cover || !view.cover->picture)
            return -1;
        return static_cast<int>(view.cover->picture->rgb.at(0));
    };
    const std::string dir = program.path() + "/";
    session = std::make_unique<Session>(SessionServices{clock, shell, GetParam()},
                                        ProgramFolders{dir, dir, "mp3", {}, true}, "/nowhere",
                                        [this] { Wake(); });
    const WindowView started = session->Start({230, 230});
    Show(started);
    Screen first = FirstAlbum();
    first.cover = true;
    EXPECT_EQ(screen, first);
    EXPECT_GT(shownRed(started), 150);
    arrivals.clear();
    const WindowView chosen = session->ChooseAlbum({1, "Beta"}, {230, 230});
    Show(chosen);
    EXPECT_TRUE(screen.cover);
    EXPECT_EQ(screen.tracks, Lines{"1.     Song"});
    EXPECT_LT(shownRed(chosen), 50);
}

TEST_P(SessionChain, AnEmptyCollectionNamesTheMissingArtists) {
    std::filesystem::remove_all(program / "mp3");
    Open();
    Screen expected;
    expected.artists = {"Исполнители не обнаружены!"};
    EXPECT_EQ(screen, expected);
}

TEST_P(SessionChain, ThePanelOffLeavesItsLabelsAlone) {
    program.write("config.ini", "[Options]\nSHOWMP3INFO=0\n");
    Open();
    Screen expected = FirstAlbum();
    expected.title = expected.number = expected.mpeg = "";
    EXPECT_EQ(screen, expected);
}

// What `orbalon DIR` shows under the desktop rules: a collection root as it is, an artist's folder
// as that artist alone, an album's folder as that album alone, under its artist's name.
TEST_P(SessionChain, AFolderOpenedOnItsOwnShowsWhatItHolds) {
    program.write("Music/Кино/1988 - Группа крови/01 - Группа крови.mp3", "");
    program.write("Music/Кино/1989 - Звезда/01 - Звезда.mp3", "");
    program.write("Music/Ария/Альбомы/1985 - С кем ты/01 - Intro.mp3", "");
    struct Case {
        const char* what;
        std::string opened;
        const char* classic;
        Lines artists, albums, tracks;
    };
    const Case cases[] = {
        {"a collection root",
         program / "Music",
         "0",
         {"Ария", "Кино"},
         {"С кем ты?"},
         {"1.     Intro"}},
        {"an artist's folder",
         program / "Music/Кино/",
         "0",
         {"Кино"},
         {"Группа крови", "Звезда"},
         {"1.     Группа крови"}},
        {"an album's folder",
         program / "Music/Кино/1989 - Звезда",
         "0",
         {"Кино"},
         {"Звезда"},
         {"1.     Звезда"}},
        {"an artist's folder under the classic rules: a root",
         program / "Music/Кино",
         "1",
         {"1988 - Группа крови", "1989 - Звезда"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.write("config.ini", std::string("[Options]\nCLASSIC=") + c.classic + "\n");
        const std::string dir = program.path() + "/";
        screen = {};
        session.reset();
        session = std::make_unique<Session>(SessionServices{clock, shell, GetParam()},
                                            ProgramFolders{dir, dir, "mp3", c.opened, true},
                                            "/nowhere", [this] { Wake(); });
        Show(session->Start({230, 230}));
        EXPECT_EQ(screen.artists, c.artists);
        EXPECT_EQ(screen.albums, c.albums);
        EXPECT_EQ(screen.tracks, c.tracks);
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, SessionChain, testing::Values(0, kMaxReadsInFlight),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return info.param == 0 ? std::string("AsEachEventComes")
                                                    : std::string("OnTheReadThreads");
                         });

// The session's one read thread held (a share that stops answering) while the events run, so
// that what they post waits behind it; then every view and arrival shown.
class SessionReadsInFlight : public SessionChain {
protected:
    template <typename Events> void ShowHeldBack(Session& s, Events events) {
        std::latch gate(1);
        SessionProbe(s).Reads().Post([&gate] {
            gate.wait();
            return WorkerPool::Done([] {});
        });
        const std::vector<WindowView> views = events();
        gate.count_down();
        arrivals.clear();
        for (const WindowView& view : views)
            Show(view);
    }
};

// An artist chosen while the reads of the one before are still under way: what those bring
// back is dropped, and only the artist chosen last is shown.
TEST_P(SessionReadsInFlight, ReadsForAnArtistNoLongerChosenAreDropped) {
    Session& s = Open();
    ShowHeldBack(s, [&] {
        return std::vector{s.ChooseArtist({1, "Кино"}, {230, 230}),
                           s.ChooseArtist({0, "Ария"}, {230, 230})};
    });
    EXPECT_EQ(screen, FirstAlbum());
    for (const WindowView& arrival : arrivals) {
        if (arrival.albums) {
            EXPECT_EQ(arrival.albums->entries, (Lines{"Первый", "Beta"}));
        }
    }
}

// Albums chosen one after the other while their reads wait: only the last is shown, and the one
// passed over brings back nothing.
TEST_P(SessionReadsInFlight, AnAlbumPassedOverWhileItsReadsWaitedShowsNothing) {
    Session& s = Open();
    ShowHeldBack(s, [&] {
        return std::vector{s.ChooseAlbum({1, "Beta"}, {230, 230}),
                           s.ChooseAlbum({0, "Первый"}, {230, 230})};
    });
    EXPECT_EQ(screen, FirstAlbum());
    for (const WindowView& arrival : arrivals) {
        if (arrival.album) {
            EXPECT_EQ(arrival.album->lines, FirstAlbum().tracks);
        }
    }
}

// A media-folder button looks at its folder on the read thread: while that thread is held (a
// share that stops answering), the click returns with nothing shown and nothing opened; the
// message, byte for byte, or the file manager comes once the look is back.
TEST_P(SessionReadsInFlight, AMediaButtonLooksAtItsFolderOffTheWindowsThread) {
    struct Case {
        MediaFolder kind;
        std::vector<std::string> messages;
        std::size_t shellCalls;
    };
    Session& s = Open();
    const std::string artist = program.path() + "/mp3/Ария";
    const Case cases[] = {
        {MediaFolder::Slides,
         {"Папка с слайдами \"" + artist + "/" + SessionProbe(s).TIni.ImagesDir +
          "\" не обнаружена."},
         0},
        {MediaFolder::Clips, {}, 1},
    };
    for (const Case& c : cases) {
        boxes.messages.clear();
        shell.calls.clear();
        ShowHeldBack(s, [&] {
            std::vector views{s.OpenMedia(c.kind)};
            EXPECT_EQ(boxes.messages, std::vector<std::string>{}) << "shown before the look";
            EXPECT_EQ(shell.calls.size(), 0u) << "opened before the look";
            return views;
        });
        EXPECT_EQ(boxes.messages, c.messages);
        EXPECT_EQ(shell.calls.size(), c.shellCalls);
    }
}

// Under the desktop rules an album folder without a picture shows the one its first track
// embeds, read once the sorted track list names that track. With the only read thread held (a
// share that stops answering) before that read starts, the tracks are shown at once and the cover
// follows once the thread is free again.
TEST_P(SessionReadsInFlight, TheTracksShowBeforeACoverWhoseReadIsHeld) {
    program.write("config.ini", "[Options]\nCLASSIC=0\n");
    const std::string picture(metadata_fixtures::kPng);
    const std::string apic = std::string("\0image/png\0\x03\0", 13) + picture;
    program.write("mp3/Ария/Альбомы/Beta/Song.mp3",
                  metadata_fixtures::Id3v2Tag(metadata_fixtures::Id3v2Frame("APIC", apic)) +
                      Mp3Frame());
    Session& s = Open();
    const auto beta = std::find(screen.albums.begin(), screen.albums.end(), "Beta");
    ASSERT_NE(beta, screen.albums.end());
    // The thread is held while the album is chosen, so that the choice itself comes back before
    // any read has (a thread that ran at once could bring them all back with it).
    std::latch choosing(1);
    SessionProbe(s).Reads().Post([&choosing] {
        choosing.wait();
        return WorkerPool::Done([] {});
    });
    const WindowView chosen =
        s.ChooseAlbum({static_cast<int>(beta - screen.albums.begin()), "Beta"}, {230, 230});
    choosing.count_down();
    // The tracks and the folder's cover (none) are read; the embedded one is not started yet.
    ASSERT_TRUE(SessionProbe(s).Reads().WaitUntilRun(std::chrono::seconds(30)));
    std::latch gate(1);
    SessionProbe(s).Reads().Post([&gate] {
        gate.wait();
        return WorkerPool::Done([] {});
    });
    const WindowView tracks = s.ArrivedReads();
    EXPECT_FALSE(chosen.album) << "the tracks came back with the choice";
    ASSERT_TRUE(tracks.album);
    EXPECT_EQ(tracks.album->lines, Lines{"1.     Song"});
    EXPECT_FALSE(tracks.cover) << "the cover came with the tracks";
    gate.count_down();
    screen.cover = false;
    Show(chosen);
    Show(tracks);
    EXPECT_TRUE(screen.cover);
    EXPECT_EQ(screen.tracks, Lines{"1.     Song"});
}

INSTANTIATE_TEST_SUITE_P(OneThread, SessionReadsInFlight, testing::Values(1));

} // namespace
} // namespace orbalon
