// Reading the tags and the first frame header of one album, as the album view and the track
// information panel do, against TagLib and against the bare system calls those reads need.

#include "AlbumFixtures.h"
#include "Mp3Builder.h"
#include "metadata/ID3v1.h"
#include "metadata/ID3v2.h"
#include "metadata/MP3Info.h"
#include "support/TempDir.h"

#include <array>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/mpegfile.h>
#include <unistd.h>
#include <vector>

using namespace orbalon;

namespace {

constexpr int kAlbumTracks = 255;

class Album {
public:
    Album() {
        for (int track = 1; track <= kAlbumTracks; ++track)
            files_.push_back(dir_.write("track" + std::to_string(track) + ".mp3",
                                        bench_fixtures::AlbumTrackFile(track, kAlbumTracks)));
    }
    const std::vector<std::string>& files() const { return files_; }

private:
    testing_support::TempDir dir_;
    std::vector<std::string> files_;
};

const Album& TheAlbum() {
    static const Album album;
    return album;
}

void Run(benchmark::State& state, void (*readTrack)(const std::string&)) {
    const auto& files = TheAlbum().files();
    for (const auto& path : files)
        readTrack(path); // a warm cache
    for (auto _ : state) {
        for (const auto& path : files)
            readTrack(path);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

void OrbalonTrack(const std::string& path) {
    TID3v2 v2;
    v2.LoadFromFile(path);
    benchmark::DoNotOptimize(v2.TitleText.data());
    if (!v2.TagFound) {
        Tmp3Tag v1;
        v1.LoadFromFile(path);
        benchmark::DoNotOptimize(v1.Title().data());
    }
    TMP3Info info;
    info.Filename = path;
    if (info.Get())
        throw std::runtime_error("no frame header in " + path);
    benchmark::DoNotOptimize(info.BitRate);
}

void TagLibTrack(const std::string& path) {
    TagLib::MPEG::File file(path.c_str(), true, TagLib::AudioProperties::Fast);
    benchmark::DoNotOptimize(file.tag()->title());
    benchmark::DoNotOptimize(file.tag()->track());
    benchmark::DoNotOptimize(file.audioProperties()->bitrate());
    benchmark::DoNotOptimize(file.audioProperties()->sampleRate());
}

// The reads the three readers cannot do without: the tag header, the frames that follow it, the
// file's size, the ID3v1 block and the frame header after the tag.
void IoFloorTrack(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::array<std::uint8_t, 1024> buf;
    benchmark::DoNotOptimize(::pread(fd, buf.data(), 10, 0));
    const std::size_t tagSize =
        10 + ((buf[6] << 21) | (buf[7] << 14) | (buf[8] << 7) | std::size_t{buf[9]});
    benchmark::DoNotOptimize(::pread(fd, buf.data(), 1024, 10));
    struct stat st;
    ::fstat(fd, &st);
    benchmark::DoNotOptimize(::pread(fd, buf.data(), 128, st.st_size - 128));
    benchmark::DoNotOptimize(::pread(fd, buf.data(), 3, static_cast<off_t>(tagSize)));
    ::close(fd);
}

void AlbumTags_Orbalon(benchmark::State& state) {
    Run(state, OrbalonTrack);
}
void AlbumTags_TagLib(benchmark::State& state) {
    Run(state, TagLibTrack);
}
void AlbumTags_IoFloor(benchmark::State& state) {
    Run(state, IoFloorTrack);
}

} // namespace

BENCHMARK(AlbumTags_Orbalon)->Unit(benchmark::kMillisecond);
BENCHMARK(AlbumTags_TagLib)->Unit(benchmark::kMillisecond);
BENCHMARK(AlbumTags_IoFloor)->Unit(benchmark::kMillisecond);
