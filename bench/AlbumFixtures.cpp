/*
 * Builds the benchmarks' input files as byte strings in memory. Both kinds of track go through
 * TrackFile, which lays out ID3v2 frames, padding, audio and a closing ID3v1 block; they differ in
 * the picture frame and the amount of audio. The covers are encoded on first use and kept until
 * the process ends, while tracks and the lyrics text are built anew on each call.
 */
#include "AlbumFixtures.h"

#include "JpegFixture.h"
#include "Mp3Builder.h"
#include "catalogue/LyricsLookup.h"

using namespace metadata_fixtures;

namespace bench_fixtures {

namespace {

constexpr std::size_t kPictureBytes = 100 * 1024;
constexpr std::size_t kAudioBytes = 100 * 1024;
constexpr std::size_t kSmallAudioBytes = 4 * 1024;
// What common taggers leave after the frames, so that a later edit need not rewrite the file.
constexpr std::size_t kPaddingBytes = 2048;
// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, no padding: 144 * 128000 / 44100 bytes a frame.
constexpr std::size_t kFrameBytes = 417;

std::string Cp1251Text(int track) {
    // "Песня N" in Windows-1251.
    return "\xCF\xE5\xF1\xED\xFF " + std::to_string(track);
}

// Gives whole frames only, so the result may be shorter than asked: 4096 bytes hold 9 frames of
// 417, which makes 3753 bytes. Past its header each frame is zeros.
std::string AudioFrames(std::size_t bytes) {
    std::string frame = Mpeg1Layer3Header();
    frame.resize(kFrameBytes, '\0');
    std::string audio;
    while (audio.size() + kFrameBytes <= bytes)
        audio += frame;
    return audio;
}

std::string TextFrames(int track, int trackCount) {
    return TextFrame("TIT2", Cp1251Text(track)) + TextFrame("TPE1", "\xC8\xF1\xEF\xEE\xEB\xED") +
           TextFrame("TALB", "\xC0\xEB\xFC\xE1\xEE\xEC") +
           TextFrame("TRCK", std::to_string(track) + "/" + std::to_string(trackCount)) +
           TextFrame("TYER", "1999") + TextFrame("TCON", "(17)\xD0\xEE\xEA") +
           TextFrame("COMM", std::string("rus\0\xEA\xEE\xEC\xEC\xE5\xED\xF2", 11));
}

// The explicit length of 14 keeps the zero bytes inside the literal, which would otherwise end the
// string at its first byte. The picture data is filler, not a decodable JPEG.
std::string PictureFrame() {
    return Id3v2Frame("APIC",
                      std::string("\0image/jpeg\0\x03\0", 14) + std::string(kPictureBytes, '\x5A'));
}

// The padding lies inside the ID3v2 tag, so it counts towards the tag's size. The ID3v1 block
// takes just the low eight bits of track: 300 is stored as 44.
std::string TrackFile(const std::string& frames, int track, std::size_t audioBytes) {
    return Id3v2Tag(frames + std::string(kPaddingBytes, '\0')) + AudioFrames(audioBytes) +
           Id3v1Block({.title = Cp1251Text(track), .byte126 = static_cast<std::uint8_t>(track)});
}

} // namespace

std::string AlbumTrackFile(int track, int trackCount) {
    return TrackFile(TextFrames(track, trackCount) + PictureFrame(), track, kAudioBytes);
}

// An ID3v2 header has the same length whatever size it states, so one made for size 0 serves to
// measure it. The sum must follow the frame order in AlbumTrackFile.
std::size_t AlbumTrackPictureEnd(int track, int trackCount) {
    return Id3v2Header(0).size() + TextFrames(track, trackCount).size() + PictureFrame().size();
}

std::string SmallTrackFile(int track, int trackCount) {
    return TrackFile(TextFrames(track, trackCount), track, kSmallAudioBytes);
}

const std::string& Cover1000() {
    static const std::string jpeg = catalogue_fixtures::MakeJpeg(1000, 1000, [](int x, int y) {
        return catalogue_fixtures::Rgb{std::uint8_t(x / 4), std::uint8_t(y / 4),
                                       std::uint8_t((x * 7 + y * 13) % 256)};
    });
    return jpeg;
}

const std::string& BigCover() {
    constexpr int kSide = 3000;
    static const std::string jpeg = catalogue_fixtures::MakeJpeg(
        kSide, kSide,
        [](int x, int y) {
            // Scaling by 255 / kSide keeps the ramps within a byte: x = 2999 gives 254.
            return catalogue_fixtures::Rgb{std::uint8_t(x * 255 / kSide),
                                           std::uint8_t(y * 255 / kSide),
                                           std::uint8_t((x * 7 + y * 13) % 256)};
        },
        catalogue_fixtures::JpegKind::Colour, 90);
    return jpeg;
}

std::string FullTextsDat() {
    static const char* const kSyllables[] = {"ма", "ло", "ри", "ка", "ну", "тэ", "во", "зи",
                                             "пе", "шу", "да", "ке", "ля", "бо", "ги", "фа"};
    // Writes n as four base-16 digits, lowest first, one syllable each: 17 gives the digits 1, 1,
    // 0, 0. Words repeat after 65,536 values.
    auto word = [](std::size_t n) {
        std::string w;
        for (int i = 0; i < 4; ++i, n /= 16)
            w += kSyllables[n % 16];
        return w;
    };
    std::string text;
    std::size_t lines = 0;
    for (std::size_t entry = 0; lines < orbalon::LyricsCollection::kMaxLines; ++entry) {
        text += word(entry) + " " + word(entry * 7 + 3) + ", " + std::to_string(entry) + "\n";
        text += '(';
        text += word(entry + 11);
        text += ")\n*\n";
        for (int i = 0; i < 20; ++i)
            text += "Строка песни " + word(entry + i) + " и ещё слова\n";
        text += "@\n";
        // One title line, the bracketed line, the star, twenty lyric lines and the closing @ make
        // 24. Entries are never cut, so the text can pass the limit by up to 23 lines.
        lines += 24;
    }
    return text;
}

} // namespace bench_fixtures
