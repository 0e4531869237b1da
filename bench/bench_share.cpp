// The album view on a share that answers every request 2 ms late: the tags read in parallel
// against the same reading one file after the other. Each benchmark mounts its own view and
// counts the requests of one album view (on average, the first look included).

#include "AlbumFixtures.h"
#include "LatencyView.h"
#include "catalogue/AlbumReading.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

using namespace orbalon;
using bench_fixtures::LatencyView;

namespace {

constexpr int kDelayMs = 2, kTracks = 255, kShownSide = 230;
const std::string kAlbum = "1999 - Альбом";

// The album on the local disk, made once for the whole run.
const testing_support::TempDir& LocalAlbum() {
    static const testing_support::TempDir dir;
    static const bool made = [] {
        for (int track = 1; track <= kTracks; ++track)
            dir.write(kAlbum + "/" + std::to_string(track) + ".mp3",
                      bench_fixtures::AlbumTrackFile(track, kTracks));
        dir.write(kAlbum + "/" + kAlbum + ".jpg", bench_fixtures::Cover1000());
        return true;
    }();
    benchmark::DoNotOptimize(made);
    return dir;
}

void AlbumViewOnShare(benchmark::State& state, TagReading reading) {
    LatencyView view(LocalAlbum().path(), kDelayMs);
    if (!view.Mounted()) {
        state.SkipWithError(("skipped: " + view.Why()).c_str());
        return;
    }
    const AlbumRequest request{view.Path() + "/" + kAlbum + "/", kAlbum, "Тексты", kShownSide,
                               kShownSide};
    // The kernel looks each new name of a FUSE folder up one after the other whatever the reader
    // does; a share browsed before knows them, as the start-up's second look does.
    std::size_t shown = ReadAlbum(request, reading).tracks.size();
    for (auto _ : state) {
        const AlbumReading album = ReadAlbum(request, reading);
        shown = album.tracks.size();
        benchmark::DoNotOptimize(album.cover);
    }
    const auto views = static_cast<double>(state.iterations() + 1);
    for (const auto& [kind, count] : view.Unmount())
        state.counters[kind] = count / views;
    if (shown != kTracks)
        state.SkipWithError("the album did not show its 255 tracks");
}

void AlbumView_255_Share(benchmark::State& state) {
    AlbumViewOnShare(state, TagReading::Parallel);
}
void AlbumView_255_ShareSerial(benchmark::State& state) {
    AlbumViewOnShare(state, TagReading::OneByOne);
}

} // namespace

BENCHMARK(AlbumView_255_Share)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AlbumView_255_ShareSerial)->Unit(benchmark::kMillisecond)->UseRealTime();
