// The album view on a share that answers every request 2 ms late: the tags read in parallel
// against the same reading one file after the other, and the very first look at the album on a
// freshly mounted share whose names are looked up one after the other. Each benchmark mounts its
// own view and gives the requests of one album view by kind, from which the report works out
// the fastest any reader could be with the same requests.

#include "AlbumFixtures.h"
#include "LatencyView.h"
#include "catalogue/AlbumReading.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <chrono>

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

AlbumRequest RequestOn(const LatencyView& view) {
    return {view.Path() + "/" + kAlbum + "/", kAlbum, "Тексты", kShownSide, kShownSide};
}

// Shows the album; false when it did not show all its tracks.
bool ShowAlbum(const AlbumRequest& request, TagReading reading) {
    const AlbumReading album = ReadAlbum(request, reading);
    benchmark::DoNotOptimize(album.cover);
    return album.tracks.size() == kTracks;
}

void NoteRequests(benchmark::State& state, const std::map<std::string, double>& counts,
                  double views) {
    for (const auto& [kind, count] : counts)
        state.counters[kind] = count / views;
    state.counters["delay_ms"] = kDelayMs;
}

void AlbumViewOnShare(benchmark::State& state, TagReading reading) {
    LatencyView view(LocalAlbum().path(), kDelayMs);
    if (!view.Mounted())
        return state.SkipWithError(("skipped: " + view.Why()).c_str());
    const AlbumRequest request = RequestOn(view);
    // The first look is the next benchmark's; here the share has been browsed before.
    bool shown = ShowAlbum(request, reading);
    for (auto _ : state)
        shown = ShowAlbum(request, reading) && shown;
    NoteRequests(state, view.Unmount(), static_cast<double>(state.iterations() + 1));
    if (!shown)
        state.SkipWithError("the album did not show its 255 tracks");
}

void AlbumView_255_Share(benchmark::State& state) {
    AlbumViewOnShare(state, TagReading::Parallel);
}
void AlbumView_255_ShareSerial(benchmark::State& state) {
    AlbumViewOnShare(state, TagReading::OneByOne);
}

// Each view a fresh mount, whose every name the kernel has yet to look up, one after the other.
void AlbumView_255_ShareFirstLook(benchmark::State& state) {
    std::map<std::string, double> counts;
    bool shown = true;
    for (auto _ : state) {
        LatencyView view(LocalAlbum().path(), kDelayMs, LatencyView::Lookups::Serial);
        if (!view.Mounted())
            return state.SkipWithError(("skipped: " + view.Why()).c_str());
        const AlbumRequest request = RequestOn(view);
        const auto start = std::chrono::steady_clock::now();
        shown = ShowAlbum(request, TagReading::Parallel) && shown;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        for (const auto& [kind, count] : view.Unmount())
            counts[kind] += count;
    }
    NoteRequests(state, counts, static_cast<double>(state.iterations()));
    if (!shown)
        state.SkipWithError("the album did not show its 255 tracks");
}

} // namespace

BENCHMARK(AlbumView_255_Share)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AlbumView_255_ShareSerial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AlbumView_255_ShareFirstLook)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
