// Reading the tags of one album as the album view does, against TagLib reading the same and
// against the fewest system calls those fields can be had with.

#include "AlbumFixtures.h"
#include "catalogue/TrackTags.h"
#include "support/TempDir.h"

#include <array>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <taglib/mpegfile.h>
#include <unistd.h>
#include <vector>

using namespace orbalon;

namespace {

constexpr int kAlbumTracks = 255;

struct AlbumTrack {
    std::string path;
    off_t pictureEnd;
};

class Album {
public:
    Album() {
        for (int track = 1; track <= kAlbumTracks; ++track)
            tracks_.push_back(
                {dir_.write("track" + std::to_string(track) + ".mp3",
                            bench_fixtures::AlbumTrackFile(track, kAlbumTracks)),
                 static_cast<off_t>(bench_fixtures::AlbumTrackPictureEnd(track, kAlbumTracks))});
    }
    const std::vector<AlbumTrack>& tracks() const { return tracks_; }

private:
    testing_support::TempDir dir_;
    std::vector<AlbumTrack> tracks_;
};

const Album& TheAlbum() {
    static const Album album;
    return album;
}

void Run(benchmark::State& state, void (*readTrack)(const AlbumTrack&)) {
    const auto& tracks = TheAlbum().tracks();
    for (const auto& track : tracks)
        readTrack(track); // a warm cache
    for (auto _ : state) {
        for (const auto& track : tracks)
            readTrack(track);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tracks.size()));
}

void OrbalonTrack(const AlbumTrack& track) {
    const auto tag = ReadTrackTag(track.path);
    if (!tag)
        throw std::runtime_error("no tag in " + track.path);
    benchmark::DoNotOptimize(tag->title.data());
}

void TagLibTrack(const AlbumTrack& track) {
    TagLib::MPEG::File file(track.path.c_str(), false);
    benchmark::DoNotOptimize(file.tag()->title());
    benchmark::DoNotOptimize(file.tag()->track());
}

// The fewest system calls that give a track's number and title: the tag's opening frames, and
// what follows the picture where the padding begins. The offset is known beforehand; nothing is
// parsed.
void MinimumTrack(const AlbumTrack& track) {
    const int fd = ::open(track.path.c_str(), O_RDONLY | O_CLOEXEC);
    std::array<std::uint8_t, 1024> buf;
    benchmark::DoNotOptimize(::pread(fd, buf.data(), buf.size(), 0));
    benchmark::DoNotOptimize(::pread(fd, buf.data(), buf.size(), track.pictureEnd));
    ::close(fd);
}

void AlbumTags_Orbalon(benchmark::State& state) {
    Run(state, OrbalonTrack);
}
void AlbumTags_TagLib(benchmark::State& state) {
    Run(state, TagLibTrack);
}
void AlbumTags_Minimum(benchmark::State& state) {
    Run(state, MinimumTrack);
}

} // namespace

BENCHMARK(AlbumTags_Orbalon)->Unit(benchmark::kMillisecond);
BENCHMARK(AlbumTags_TagLib)->Unit(benchmark::kMillisecond);
BENCHMARK(AlbumTags_Minimum)->Unit(benchmark::kMillisecond);
