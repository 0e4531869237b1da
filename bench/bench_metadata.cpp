// Reading the tags and the first frame header of one album, as the album view and the track
// information panel do, against TagLib and against the bare system calls those reads need.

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
using namespace metadata_fixtures;

namespace {

constexpr int kAlbumTracks = 255;
constexpr std::size_t kPictureBytes = 100 * 1024;
constexpr std::size_t kAudioBytes = 100 * 1024;
// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, no padding: 144 * 128000 / 44100 bytes a frame.
constexpr std::size_t kFrameBytes = 417;

std::string Cp1251Text(int track) {
    // "Песня N" in Windows-1251.
    return "\xCF\xE5\xF1\xED\xFF " + std::to_string(track);
}

std::string AudioFrames() {
    std::string frame = Mpeg1Layer3Header();
    frame.resize(kFrameBytes, '\0');
    std::string audio;
    while (audio.size() + kFrameBytes <= kAudioBytes)
        audio += frame;
    return audio;
}

std::string TrackFile(int track) {
    const std::string frames =
        TextFrame("TIT2", Cp1251Text(track)) + TextFrame("TPE1", "\xC8\xF1\xEF\xEE\xEB\xED") +
        TextFrame("TALB", "\xC0\xEB\xFC\xE1\xEE\xEC") +
        TextFrame("TRCK", std::to_string(track) + "/" + std::to_string(kAlbumTracks)) +
        TextFrame("TYER", "1999") + TextFrame("TCON", "(17)\xD0\xEE\xEA") +
        TextFrame("COMM", std::string("rus\0\xEA\xEE\xEC\xEC\xE5\xED\xF2", 11)) +
        Id3v2Frame("APIC",
                   std::string("\0image/jpeg\0\x03\0", 14) + std::string(kPictureBytes, '\x5A'));
    return Id3v2Tag(frames) + AudioFrames() +
           Id3v1Block({.title = Cp1251Text(track), .byte126 = static_cast<std::uint8_t>(track)});
}

class Album {
public:
    Album() {
        for (int track = 1; track <= kAlbumTracks; ++track)
            files_.push_back(
                dir_.write("track" + std::to_string(track) + ".mp3", TrackFile(track)));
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
