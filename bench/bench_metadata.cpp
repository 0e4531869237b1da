// Reading the tags of one album as the album view does, against TagLib reading the same and
// against the fewest system calls those fields can be had with.

#include "AlbumFixtures.h"
#include "catalogue/TrackTags.h"
#include "support/TempDir.h"

#include <array>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <optional>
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
        listing_.emplace(dir_.path() + "/");
        files_ = ScanTrackFiles(*listing_);
        if (files_.size() != tracks_.size())
            throw std::runtime_error("the album lists " + std::to_string(files_.size()) +
                                     " tracks");
    }
    const std::vector<AlbumTrack>& tracks() const { return tracks_; }
    // The album folder as the album view lists it, and the track files it finds there.
    const FolderListing& listing() const { return *listing_; }
    const std::vector<TrackFile>& files() const { return files_; }

private:
    testing_support::TempDir dir_;
    std::vector<AlbumTrack> tracks_;
    std::optional<FolderListing> listing_;
    std::vector<TrackFile> files_;
};

const Album& TheAlbum() {
    static const Album album;
    return album;
}

// Reads each of count tracks once an iteration, after one read of all that warms the cache.
template <typename ReadTrack>
void Run(benchmark::State& state, std::size_t count, const ReadTrack& readTrack) {
    for (std::size_t i = 0; i < count; ++i)
        readTrack(i);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i)
            readTrack(i);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void Run(benchmark::State& state, void (*readTrack)(const AlbumTrack&)) {
    const auto& tracks = TheAlbum().tracks();
    Run(state, tracks.size(), [&](std::size_t i) { readTrack(tracks[i]); });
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

// Each track as the album view reads it: by its listing's entry, with the window's own reader.
void AlbumTags_Orbalon(benchmark::State& state) {
    const Album& album = TheAlbum();
    const TrackTagReader readTag = TrackTagReaderFor(CollectionRules::Classic);
    Run(state, album.files().size(), [&](std::size_t i) {
        const auto read = ReadTrackFile(album.listing(), album.files()[i], readTag);
        if (!read.tag)
            throw std::runtime_error("no tag in " + album.files()[i].entry);
        benchmark::DoNotOptimize(read.tag->title.data());
    });
}
void AlbumTags_TagLib(benchmark::State& state) {
    Run(state, TagLibTrack);
}
void AlbumTags_Minimum(benchmark::State& state) {
    Run(state, MinimumTrack);
}

} // namespace

// Many short repetitions, interleaved with each other's, so that the reads and their yardsticks
// meet the same spells of the machine.
BENCHMARK(AlbumTags_Orbalon)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(25);
BENCHMARK(AlbumTags_TagLib)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(25);
BENCHMARK(AlbumTags_Minimum)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(25);
