// Every format the player knows decodes to exactly the sound that was encoded, from the start and
// from a jump, and a file it cannot play says why.

#include "player/TrackDecoder.h"

#include "EncodedFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

using player_fixtures::EncodedFile;
using player_fixtures::EncodeSine;
using player_fixtures::Encoding;
using player_fixtures::SineMp3;
using testing_support::TempDir;

// Reads to the end of the sound, where read returns 0, and gives the frames it got. read counts
// bytes, so each count is divided by the frame size, and a read that ended inside a frame would
// drop the remainder from the sum. The chunk of 32768 bytes holds whole 16-bit frames, mono or
// stereo.
std::int64_t FramesLeft(TrackDecoder& decoder) {
    std::vector<char> chunk(1 << 15);
    std::int64_t frames = 0;
    while (const std::size_t filled = decoder.read(chunk))
        frames += static_cast<std::int64_t>(filled / decoder.format().bytesPerFrame());
    return frames;
}

TEST(TrackDecoderTest, EachFormatGivesExactlyTheFramesEncodedFromItsStartAndFromAJump) {
    struct Case {
        const char* name;
        Encoding encoding;
        SineMp3 sine;
    };
    // Opus decodes at 48 kHz whatever it was made from, so its cases are at that rate; that the
    // count is exact shows the encoder's pre-skip left out and the last packet trimmed.
    for (const auto& [name, encoding, sine] :
         {Case{"a.flac", Encoding::Flac, {.seconds = 1.3, .rate = 44100}},
          Case{"mono.flac", Encoding::Flac, {.seconds = 0.7, .rate = 22050, .channels = 1}},
          Case{"a.ogg", Encoding::Vorbis, {.seconds = 1.3, .rate = 44100}},
          Case{"mono.ogg", Encoding::Vorbis, {.seconds = 0.7, .rate = 48000, .channels = 1}},
          Case{"a.opus", Encoding::Opus, {.seconds = 1.3, .rate = 48000}},
          Case{"mono.opus", Encoding::Opus, {.seconds = 0.7, .rate = 48000, .channels = 1}}}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const EncodedFile file = EncodeSine(encoding, sine, dir.path(), name);
        // An empty path means the fixture could not be made, and skipped holds the reason. The
        // skip leaves the whole test, later cases included.
        if (file.path.empty())
            GTEST_SKIP() << file.skipped;
        // The cast cuts off a fraction of a frame, so the fixture has to cut it the same way. The
        // first case gives 1.3 * 44100 = 57330 frames.
        const std::int64_t frames = static_cast<std::int64_t>(sine.seconds * sine.rate);

        auto whole = OpenTrackDecoder(file.path);
        ASSERT_TRUE(whole.decoder) << whole.why;
        EXPECT_EQ(whole.decoder->format(), (AudioFormat{sine.rate, sine.channels}));
        // Multiplying before dividing keeps the integer arithmetic exact for as long as possible:
        // 57330 * 1'000'000 / 44100 = 1'300'000.
        EXPECT_EQ(whole.decoder->lengthMicroseconds(), frames * 1'000'000 / sine.rate);
        EXPECT_EQ(FramesLeft(*whole.decoder), frames);

        // A fresh decoder, since the first has been read to its end; here the jump is the first
        // thing asked of it.
        auto jumped = OpenTrackDecoder(file.path);
        ASSERT_TRUE(jumped.decoder) << jumped.why;
        // seek counts frames, not bytes or time. With 57330 frames it goes to 19110, which must
        // leave 38220; a jump that landed on a nearby packet border would give another count.
        jumped.decoder->seek(frames / 3);
        EXPECT_EQ(FramesLeft(*jumped.decoder), frames - frames / 3);
        // This decoder already stands at its end, and the target lies ten frames beyond it. The
        // seek must not wrap round, or leave old sound to be read.
        jumped.decoder->seek(frames + 10);
        EXPECT_EQ(FramesLeft(*jumped.decoder), 0) << "past the end the sound ends";
    }
}

TEST(TrackDecoderTest, FlacIsLossless) {
    TempDir dir;
    const SineMp3 sine{.seconds = 0.4};
    const EncodedFile file = EncodeSine(Encoding::Flac, sine, dir.path(), "a.flac");
    if (file.path.empty())
        GTEST_SKIP() << file.skipped;
    const auto opening = OpenTrackDecoder(file.path);
    ASSERT_TRUE(opening.decoder) << opening.why;
    const std::vector<short> expected = player_fixtures::SineSamples(sine);
    // The 64 spare samples let a decoder that gives too much show up as a longer result instead of
    // being cut to the expected size.
    std::vector<short> decoded(expected.size() + 64);
    // A single read, so this also expects the decoder to fill a large buffer in one call and not
    // to stop at each packet.
    const std::size_t filled = opening.decoder->read(
        std::span(reinterpret_cast<char*>(decoded.data()), decoded.size() * sizeof(short)));
    decoded.resize(filled / sizeof(short));
    EXPECT_TRUE(decoded == expected);
}

TEST(TrackDecoderTest, AFileItCannotPlaySaysWhy) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // In an Ogg page the byte after the first 26 counts the entries of the segment table.
    // long-table.ogg claims 255 entries and has 40 bytes left, so no first packet can be found and
    // the format stays unknown. cut.ogg and cut.opus name one packet of 30 and 19 bytes but end
    // after its first 7 and 8, enough to tell the format, so the reason names it.
    for (const auto& [name, bytes, why] :
         {Case{"notes.txt", std::string(4000, 'x'),
               "not a sound file of a known format (MP3, FLAC, Ogg Vorbis or Opus)"},
          Case{"empty.mp3", "",
               "not a sound file of a known format (MP3, FLAC, Ogg Vorbis or Opus)"},
          Case{"long-table.ogg", "OggS" + std::string(22, '\0') + "\xff" + std::string(40, '\0'),
               "not a sound file of a known format (MP3, FLAC, Ogg Vorbis or Opus)"},
          Case{"cut.flac", "fLaC\x00\x00\x00\x22" + std::string(10, '\0'), "a damaged FLAC stream"},
          Case{"cut.ogg", "OggS" + std::string(22, '\0') + "\x01\x1e\x01vorbis",
               "a damaged Ogg Vorbis stream"},
          Case{"cut.opus", "OggS" + std::string(22, '\0') + "\x01\x13OpusHead",
               "a damaged Ogg Opus stream"}}) {
        SCOPED_TRACE(name);
        const auto opening = OpenTrackDecoder(dir.write(name, bytes));
        EXPECT_FALSE(opening.decoder);
        EXPECT_EQ(opening.why, why);
    }
    // The wording for a file that cannot be opened is left free; it only has to be there.
    const auto missing = OpenTrackDecoder(dir / "missing.flac");
    EXPECT_FALSE(missing.decoder);
    EXPECT_FALSE(missing.why.empty());
}

} // namespace
} // namespace orbalon
