// Reading the tags of one album of each format the desktop rules read, as the album view does,
// beside TagLib reading the same files: ID3v2.4 as mutagen writes it against the ID3v2.3 of the
// classic collection, and FLAC.

#include "AlbumFixtures.h"
#include "catalogue/TrackTags.h"
#include "metadata/ByteSource.h"
#include "metadata/FlacFile.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <optional>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <vector>

using namespace orbalon;
using namespace std::string_literals;

namespace {

constexpr int kAlbumTracks = 255;

// Four bytes of seven bits each, high bits clear, as ID3v2 writes sizes: 1024 becomes 00 00 08 00.
// Sizes must stay below 1 << 28, as higher bits are dropped.
std::string SevenBit(std::size_t size) {
    return {static_cast<char>((size >> 21) & 0x7F), static_cast<char>((size >> 14) & 0x7F),
            static_cast<char>((size >> 7) & 0x7F), static_cast<char>(size & 0x7F)};
}

// Lowest byte first, for the WAV header and the lengths inside FLAC comments: 88200 becomes 88 58
// 01 00.
std::string LittleEndian(std::size_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
            static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
}

// Highest byte first, for the length in a FLAC block header: 4096 becomes 00 10 00. A block's
// content must therefore stay below 16 MiB.
std::string BigEndian24(std::size_t value) {
    return {static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 8) & 0xFF),
            static_cast<char>(value & 0xFF)};
}

// The size counts the content alone, not the ten bytes of id, size and flags before it.
std::string Frame24(std::string_view id, std::string_view content) {
    return std::string(id) + SevenBit(content.size()) + std::string(2, '\0') + std::string(content);
}

// The leading 3 is the ID3v2.4 encoding byte for UTF-8.
std::string Utf8Text(std::string_view text) {
    return '\3' + std::string(text);
}

// 102400 bytes of one value, not a real image. FlacTrackFile() spells this length out in bytes, so
// the two must change together.
const std::string kPicture(100 << 10, '\x5A');

// As mutagen saves a tag: ID3v2.4, UTF-8 texts, the date as TDRC, a front cover, 1 KB of padding;
// the audio is the classic fixture's.
std::string Id3v24TrackFile(int track) {
    const std::string classic = bench_fixtures::AlbumTrackFile(track, kAlbumTracks);
    const auto head = std::span(reinterpret_cast<const std::uint8_t*>(classic.data()), 10);
    // The tag's size leaves out its own 10-byte header, so a size of 1024 puts the audio at offset
    // 1034.
    const std::string audio = classic.substr(10 + SevenBitSize(head, 6));
    // The picture's content is encoding, MIME type, picture type 3 (front cover) and an empty
    // description. The s suffix keeps the zero bytes between them, where a plain literal would end
    // at the first.
    const std::string frames =
        Frame24("TIT2", Utf8Text("Песня номер " + std::to_string(track))) +
        Frame24("TPE1", Utf8Text("Исполнитель")) + Frame24("TALB", Utf8Text("Альбом")) +
        Frame24("TRCK", Utf8Text(std::to_string(track) + "/" + std::to_string(kAlbumTracks))) +
        Frame24("TDRC", Utf8Text("1999-04-01")) + Frame24("TCON", Utf8Text("Rock")) +
        Frame24("APIC", "\3image/jpeg\0\3\0"s + kPicture);
    // The padding belongs to the tag, so the size in the header has to include it.
    const std::string body = frames + std::string(1024, '\0');
    return "ID3\4\0\0"s + SevenBit(body.size()) + body + audio;
}

// A second of silence encoded by flac once; nothing when the encoder is not installed.
std::optional<std::string> EncodedFlac(const testing_support::TempDir& dir) {
    // One second of mono 16-bit sound at 44100 Hz is 88200 bytes. The RIFF size adds 36 for what
    // follows it: 4 for WAVE, 24 for the format chunk and 8 for the data chunk's header.
    std::string wav = "RIFF" + LittleEndian(36 + 88200) + "WAVEfmt " + LittleEndian(16) +
                      "\1\0\1\0"s + LittleEndian(44100) + LittleEndian(88200) + "\2\0\x10\0"s +
                      "data" + LittleEndian(88200) + std::string(88200, '\0');
    dir.write("silence.wav", wav);
    const std::string command = "flac -s -f -o " + (dir / "silence.flac") + " " +
                                (dir / "silence.wav") + " >/dev/null 2>&1";
    // The shell also returns a nonzero status when it cannot find the program, so a missing
    // encoder and a failed run both end here.
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    return ReadFileBytes(dir / "silence.flac", 16 << 20);
}

// The encoded stream's information and frames, with the comments and the front cover a tagger
// gives each track.
std::string FlacTrackFile(const std::string& encoded, int track) {
    MemoryBytes bytes({reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size()});
    std::string streamInfo;
    const auto audioAt = flac::WalkBlocks(
        bytes,
        [](std::uint8_t type, std::uint32_t length) -> std::size_t {
            // Asks for the whole of the stream information and for nothing of the other blocks,
            // which are written anew below.
            return type == flac::StreamInfo ? length : 0;
        },
        [&](std::uint8_t, std::span<const std::uint8_t> block) {
            streamInfo.assign(AsChars(block));
            return true;
        });
    // The vendor text comes first with its length, then the number of fields, then each field
    // behind its own length. Lengths are in bytes, so Cyrillic letters count twice.
    std::string comments = LittleEndian(9) + "reference";
    const std::vector<std::string> fields{
        "TITLE=Песня номер " + std::to_string(track), "ARTIST=Исполнитель", "ALBUM=Альбом",
        "TRACKNUMBER=" + std::to_string(track),       "DATE=1999",          "GENRE=Rock"};
    comments += LittleEndian(fields.size());
    for (const auto& field : fields)
        comments += LittleEndian(field.size()) + field;
    // Numbers here are big-endian, 32 bits each: picture type 3, MIME length 10, an empty
    // description, four zero fields for dimensions and colours, then the data length 00 01 90 00,
    // which is 102400.
    const std::string picture = "\0\0\0\3"s + "\0\0\0\x0Aimage/jpeg"s + std::string(4, '\0') +
                                std::string(16, '\0') + "\0\x01\x90\0"s + kPicture;
    const auto block = [](int type, const std::string& content) {
        return static_cast<char>(type) + BigEndian24(content.size()) + content;
    };
    // Stream information must come first. In 0x81 the top bit marks the last metadata block and
    // the 1 means padding, so a block added after it would be read as audio. Without an audio
    // offset, substr() starts at the end and adds nothing.
    return "fLaC" + block(0, streamInfo) + block(4, comments) + block(6, picture) +
           block(0x81, std::string(4096, '\0')) + encoded.substr(audioAt.value_or(encoded.size()));
}

// Writes its tracks to a temporary folder, numbered from 1 because OrbalonTrack() takes a number
// of 0 as a failed read. A FLAC album without an encoder stays empty, and Run() reports that as a
// skip.
class Album {
public:
    enum Kind { Id3v23, Id3v24, Flac };
    explicit Album(Kind kind) {
        // Encoded once and shared by all the tracks, which differ only in their comments.
        const auto encoded = kind == Flac ? EncodedFlac(dir_) : std::nullopt;
        if (kind == Flac && !encoded)
            return;
        for (int track = 1; track <= kAlbumTracks; ++track) {
            const std::string name = "track" + std::to_string(track);
            if (kind == Flac)
                files_.push_back(dir_.write(name + ".flac", FlacTrackFile(*encoded, track)));
            else
                files_.push_back(dir_.write(
                    name + ".mp3", kind == Id3v24
                                       ? Id3v24TrackFile(track)
                                       : bench_fixtures::AlbumTrackFile(track, kAlbumTracks)));
        }
    }
    const std::vector<std::string>& files() const { return files_; }

private:
    testing_support::TempDir dir_;
    std::vector<std::string> files_;
};

// The first call builds all three albums, whichever kind is asked for; later calls reuse them.
// Run() calls this before its timed loop, so the writing and encoding are not measured.
const Album& TheAlbum(Album::Kind kind) {
    static const Album id3v23(Album::Id3v23), id3v24(Album::Id3v24), flac(Album::Flac);
    return kind == Album::Id3v23 ? id3v23 : kind == Album::Id3v24 ? id3v24 : flac;
}

void Run(benchmark::State& state, Album::Kind kind, bool (*readTrack)(const std::string&)) {
    const auto& files = TheAlbum(kind).files();
    if (files.empty()) {
        state.SkipWithError("flac is not installed: no album to read");
        return;
    }
    for (const auto& path : files)
        if (!readTrack(path)) { // a warm cache, and a check that every title is read
            state.SkipWithError("a track's title was not read");
            return;
        }
    for (auto _ : state)
        for (const auto& path : files)
            benchmark::DoNotOptimize(readTrack(path));
    // Counts tracks, not passes, so the reported rate is tracks per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

bool OrbalonTrack(const std::string& path) {
    const auto tag = ReadTrackTagUnder(path, CollectionRules::Desktop);
    return tag && !tag->title.empty() && tag->number != 0;
}

// The false leaves out the audio properties, so that TagLib too is timed on tags alone.
bool TagLibTrack(const std::string& path) {
    const TagLib::FileRef file(path.c_str(), false);
    return !file.isNull() && file.tag() && !file.tag()->title().isEmpty();
}

void AlbumTags_255_Id3v23(benchmark::State& state) {
    Run(state, Album::Id3v23, OrbalonTrack);
}
void AlbumTags_255_Id3v24(benchmark::State& state) {
    Run(state, Album::Id3v24, OrbalonTrack);
}
void AlbumTags_255_Id3v24_TagLib(benchmark::State& state) {
    Run(state, Album::Id3v24, TagLibTrack);
}
void AlbumTags_Flac_255(benchmark::State& state) {
    Run(state, Album::Flac, OrbalonTrack);
}
void AlbumTags_Flac_255_TagLib(benchmark::State& state) {
    Run(state, Album::Flac, TagLibTrack);
}

} // namespace

// Each reported time is for one pass over the whole album of 255 tracks, not for one track.
BENCHMARK(AlbumTags_255_Id3v23)->Unit(benchmark::kMillisecond);
BENCHMARK(AlbumTags_255_Id3v24)->Unit(benchmark::kMillisecond);
BENCHMARK(AlbumTags_255_Id3v24_TagLib)->Unit(benchmark::kMillisecond);
BENCHMARK(AlbumTags_Flac_255)->Unit(benchmark::kMillisecond);
BENCHMARK(AlbumTags_Flac_255_TagLib)->Unit(benchmark::kMillisecond);
