// The window end to end on the offscreen platform: showing an album of 255 tagged tracks with its
// cover (as most albums have it, and a 3000 x 3000 one), albums of 1,000 and 20,000 tracks, and
// the whole start-up over a collection of 1,000 artists and a full texts.dat.

#include "AlbumFixtures.h"
#include "app/Main.h"
#include "app/TForm1Probe.h"
#include "platform/Clock.h"
#include "support/Recorders.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace orbalon;
using testing_support::TempDir;

namespace {

// One application for the whole run, on the offscreen platform, with the user's settings and
// window sockets kept out of it.
void EnsureApplication() {
    static TempDir home;
    static int argc = 1;
    static char name[] = "orbalon-bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit the toolkit's own statics may already be gone.
    static QApplication* app = nullptr;
    static testing_support::MessageBoxRecorder boxes;
    if (app != nullptr)
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    app = new QApplication(argc, argv);
}

// A program folder of its own, and the services of a window that starts nothing: one that reads
// its files as each event comes, so that the start-up's time is that of all it shows, and one
// that reads them on its threads, as the window the user runs does.
struct Collection {
    TempDir program;
    SystemClock clock;
    testing_support::StartRecorder shell;
    WindowServices services{clock, shell, 0};
    WindowServices threaded{clock, shell};

    // The window as a portable program in the collection's folder.
    ProgramFolders Folders() const {
        const std::string dir = program.path() + "/";
        return {dir, dir, "mp3", {}, true};
    }
};

constexpr const char* kAlbum = "mp3/Исполнитель/Альбомы/1999 - Альбом/";

// Shows the album the collection holds, again and again, as choosing it in the album box does:
// each time from the choice until the window has shown all it read (the tracks, the cover and the
// first track's panel), its event loop running meanwhile as it does for the user.
void ShowAlbum(benchmark::State& state, const Collection& c, int trackCount, bool cover) {
    TForm1 form(c.threaded, c.Folders());
    TForm1Probe probe(form);
    bool settled = probe.SettleReads(); // shown once: a warm cache
    for (auto _ : state) {
        probe.AlbumBoxChange();
        settled = probe.SettleReads() && settled;
    }
    if (!settled)
        state.SkipWithError("a read did not arrive");
    else if (probe.TracksList->count() != trackCount)
        state.SkipWithError("the album did not show all its tracks");
    else if (probe.AlbumImage->pixmap().isNull() == cover)
        state.SkipWithError("the album's cover is not what it holds");
}

void AlbumViewWithCover(benchmark::State& state, const std::string& cover) {
    EnsureApplication();
    Collection c;
    for (int track = 1; track <= 255; ++track)
        c.program.write(kAlbum + std::to_string(track) + ".mp3",
                        bench_fixtures::AlbumTrackFile(track, 255));
    c.program.write(std::string(kAlbum) + "1999 - Альбом.jpg", cover);
    ShowAlbum(state, c, 255, true);
}

void AlbumView_255(benchmark::State& state) {
    AlbumViewWithCover(state, bench_fixtures::Cover1000());
}

// The listing, the tags and the window's own work are done while the cover decodes: about the
// time of the decode alone.
void AlbumView_255_3000pxCover(benchmark::State& state) {
    AlbumViewWithCover(state, bench_fixtures::BigCover());
}

// A huge album, as a folder of a whole discography or a radio recording gives: the track numbers
// run from 1 to 255 again and again.
void HugeAlbumView(benchmark::State& state, int trackCount) {
    EnsureApplication();
    Collection c;
    for (int i = 0; i < trackCount; ++i)
        c.program.write(kAlbum + std::to_string(i) + ".mp3",
                        bench_fixtures::SmallTrackFile(1 + i % 255, 255));
    ShowAlbum(state, c, trackCount, false);
}

void AlbumView_1000(benchmark::State& state) {
    HugeAlbumView(state, 1000);
}
void AlbumView_20000(benchmark::State& state) {
    HugeAlbumView(state, 20000);
}

void FormCreate_1000Artists(benchmark::State& state) {
    EnsureApplication();
    Collection c;
    for (int artist = 0; artist < 1000; ++artist)
        c.program.mkdir("mp3/Исполнитель " + std::to_string(artist) + "/Альбомы");
    const std::string album = "mp3/Исполнитель 0/Альбомы/Альбом/";
    for (int track = 1; track <= 12; ++track)
        c.program.write(album + std::to_string(track) + ".mp3",
                        bench_fixtures::AlbumTrackFile(track, 12));
    c.program.write(album + "image.jpg", bench_fixtures::Cover1000());
    c.program.write("texts.dat", bench_fixtures::FullTextsDat());
    { TForm1 warm(c.services, c.Folders()); }
    for (auto _ : state) {
        TForm1 form(c.services, c.Folders());
        benchmark::DoNotOptimize(TForm1Probe(form).MainBox->count());
    }
}

} // namespace

// Timed by the wall clock: the reads run on the window's workers, so its own thread's time is a
// small part of what the user waits for.
BENCHMARK(AlbumView_255)->Unit(benchmark::kMillisecond)->UseRealTime();
// Repeated as often and as briefly as the decode it is compared with.
BENCHMARK(AlbumView_255_3000pxCover)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.1)
    ->Repetitions(25);
BENCHMARK(AlbumView_1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AlbumView_20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FormCreate_1000Artists)->Unit(benchmark::kMillisecond);
