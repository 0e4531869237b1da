/*
 * Checks the version, layer, bit rate and frequency read from the first MPEG frame of a file. The
 * two large tables run every case twice, through ReadFile, which uses TMP3Info on a path, and
 * through ReadBytes, which uses mpeg::FirstFrameHeader on memory, and hold both to one Expected
 * value. That keeps the two ways of reading in step. Failure is folded into kFails, so a table row
 * can state a refusal like any other result.
 */
#include "metadata/MP3Info.h"

#include "Mp3Builder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace orbalon;
using namespace metadata_fixtures;
using testing_support::TempDir;

namespace {

struct Expected {
    std::uint8_t MPEGver, Layer;
    std::uint16_t BitRate, Frequency;
};

// Cannot be confused with a success in these tables, where the layer is at least 1.
constexpr Expected kFails{0, 0, 0, 0};

// This and PrintTo sit in the same namespace as Expected because GoogleTest finds them through the
// argument's type.
bool operator==(const Expected& a, const Expected& b) {
    return a.MPEGver == b.MPEGver && a.Layer == b.Layer && a.BitRate == b.BitRate &&
           a.Frequency == b.Frequency;
}

// The 8-bit fields are converted to int, since a stream would print them as characters.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << "v" << int(e.MPEGver) << " L" << int(e.Layer) << " " << e.BitRate << " kbit/s "
        << e.Frequency << " Hz";
}

Expected ReadFile(const std::string& path) {
    TMP3Info info;
    info.Filename = path;
    // Get returns true on failure, the reverse of LoadFromFile in the ID3v2 tests.
    if (info.Get())
        return kFails;
    return {info.MPEGver, info.Layer, info.BitRate, info.Frequency};
}

// What the fuzzer runs: the same reading over bytes in memory.
Expected ReadBytes(const std::string& bytes) {
    const auto header = mpeg::FirstFrameHeader(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!header)
        return kFails;
    return {header->MPEGver, header->Layer, header->BitRate, header->Frequency};
}

// The filler must not contain 0xFF, or the search could take it for the start of a frame.
std::string Junk(std::size_t n) {
    return std::string(n, '\x11');
}

} // namespace

// In 0xFB the bits after the sync are 11 for MPEG-1 and 01 for Layer III; 0xF3 has 10 for MPEG-2
// and 0xE3 has 00 for MPEG-2.5. In 0x90 the upper four bits are bit-rate index 9 and the next two
// are frequency index 0, so 0x94 changes only the frequency.
TEST(MP3Info, DecodesTheFirstFrameHeader) {
    // Without a tag, offset 0 is tried first and the search then goes on from offset 3, which is
    // why a 0xFF at offset 1 is missed. The first 0xFF followed by sync bits settles the result:
    // if that header is invalid, a good one behind it is not tried. In FF FF FB 90 the third byte,
    // 0xFB, gives bit-rate index 15, hence the failure.
    struct Case {
        const char* name;
        std::string file;
        Expected expected;
    } cases[] = {
        {"MPEG-1 Layer III 128 44100", FrameHeader(0xFB, 0x90), {1, 3, 128, 44100}},
        {"48000 Hz", FrameHeader(0xFB, 0x94), {1, 3, 128, 48000}},
        {"32000 Hz", FrameHeader(0xFB, 0x98), {1, 3, 128, 32000}},
        {"MPEG-1 Layer III index 14", FrameHeader(0xFB, 0xE0), {1, 3, 320, 44100}},
        {"MPEG-2 Layer III", FrameHeader(0xF3, 0x90), {2, 3, 80, 22050}},
        {"MPEG-1 Layer II", FrameHeader(0xFD, 0x90), {1, 2, 160, 44100}},
        {"MPEG-1 Layer I index 14", FrameHeader(0xFF, 0xE4), {1, 1, 448, 48000}},
        {"MPEG-2 Layer I", FrameHeader(0xF7, 0x98), {2, 1, 144, 16000}},
        {"MPEG-2.5 reads as version 2 at its own frequency",
         FrameHeader(0xE3, 0x90),
         {2, 3, 80, 11025}},
        {"MPEG-2.5 12000 Hz", FrameHeader(0xE3, 0x94), {2, 3, 80, 12000}},
        {"MPEG-2.5 8000 Hz", FrameHeader(0xE3, 0x98), {2, 3, 80, 8000}},
        {"reserved version reads as 1", FrameHeader(0xEB, 0x90), {1, 3, 128, 44100}},
        {"reserved layer", FrameHeader(0xF9, 0x90), kFails},
        {"free format", FrameHeader(0xFB, 0x00), kFails},
        {"bit-rate index 15", FrameHeader(0xFB, 0xF0), kFails},
        {"frequency index 3", FrameHeader(0xFB, 0x9C), kFails},
        {"after a 100,000-byte tag",
         Id3v2Header(100'000) + Junk(100'000) + Mpeg1Layer3Header(),
         {1, 3, 128, 44100}},
        {"junk after the tag",
         Id3v2Header(4) + Junk(4) + Junk(50) + FrameHeader(0xF3, 0x90),
         {2, 3, 80, 22050}},
        {"tag larger than the file", Id3v2Header(1000) + Mpeg1Layer3Header(), kFails},
        {"tag header cut short", std::string("ID3\x03\0\0\0\0\0", 9), kFails},
        {"2 bytes", "\xFF\xFB", kFails},
        {"empty", "", kFails},
        {"no 0xFF", Junk(3000), kFails},
        {"0xFF among the last two bytes", Junk(10) + "\xFF\xFB", kFails},
        {"0xFF last", Junk(10) + "\xFF", kFails},
        {"first 0xFF at offset 2401", Junk(2401) + Mpeg1Layer3Header(), {1, 3, 128, 44100}},
        {"first 0xFF at offset 2402", Junk(2402) + Mpeg1Layer3Header(), kFails},
        {"bytes 1 and 2 are not searched", "\x11\xFF\xFB\x90" + Junk(10), kFails},
        {"a lone 0xFF is passed over",
         Junk(5) + "\xFF\x12" + FrameHeader(0xF3, 0x90),
         {2, 3, 80, 22050}},
        {"0xFF at start without sync",
         std::string("\xFF\0\0", 3) + Mpeg1Layer3Header(),
         {1, 3, 128, 44100}},
        {"0xFF 0xFF counts as a frame start", Junk(5) + "\xFF\xFF\xFB\x90", kFails},
        {"first header invalid, no second look",
         Junk(5) + FrameHeader(0xFB, 0xF0) + Mpeg1Layer3Header(), kFails},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // The same name is written again for every case, so the file must be read before the next
        // round replaces it.
        EXPECT_EQ(ReadFile(dir.write("t.mp3", c.file)), c.expected) << c.name;
        EXPECT_EQ(ReadBytes(c.file), c.expected) << c.name << ", from the bytes";
    }
}

TEST(MP3Info, AVariableRateHeaderGivesTheStreamsAverage) {
    // 300,000 bytes in 1000 frames of 1152 samples at 44100 Hz: 91.875 kbit/s.
    const std::string xing = XingHeader("Xing", 0x3, 1000, 300'000);
    const std::string padding(200, '\0');
    // An MPEG-1 Layer III 128 kbit/s stereo frame whose header stands where it belongs.
    const auto stereoFrame = [&](const std::string& header) {
        // Offset 36 is the 4-byte header plus the 32 bytes of side information in an MPEG-1 stereo
        // frame. Mono has 17, giving 21; MPEG-2 has 17 or 9, giving 21 or 13; a CRC adds 2, giving
        // 38.
        return FrameStart(0xFB, 0x90, 0x00, 36, header) + padding;
    };
    struct Case {
        const char* name;
        // "Xing" and "VBRI" replace the frame's own rate with the average. "Info" does not, but
        // the rate of a following frame of the same stream is preferred. That frame must begin at
        // 208: 36 bytes of frame start and 16 of Info header make 52, so 208 - 52 zeros fill the
        // gap.
        std::string file;
        // The average is rounded to the nearest whole number, 91.875 to 92. MPEG-2 frames hold 576
        // samples, so at 22050 Hz the result is the same and at 11025 Hz it is half, 45.9375,
        // rounded to 46. Missing, zero or absurd counts fall back to the rate in the frame header.
        Expected expected;
    } cases[] = {
        {"MPEG-1 stereo", stereoFrame(xing), {1, 3, 92, 44100}},
        {"MPEG-1 mono", FrameStart(0xFB, 0x90, 0xC0, 21, xing) + padding, {1, 3, 92, 44100}},
        {"MPEG-2 stereo", FrameStart(0xF3, 0x90, 0x40, 21, xing) + padding, {2, 3, 92, 22050}},
        {"MPEG-2 mono", FrameStart(0xF3, 0x90, 0xC0, 13, xing) + padding, {2, 3, 92, 22050}},
        {"MPEG-2.5", FrameStart(0xE3, 0x90, 0x00, 21, xing) + padding, {2, 3, 46, 11025}},
        {"after the CRC", FrameStart(0xFA, 0x90, 0x00, 38, xing) + padding, {1, 3, 92, 44100}},
        {"with the table of contents",
         stereoFrame(XingHeader("Xing", 0xF, 1000, 300'000)),
         {1, 3, 92, 44100}},
        {"VBRI", stereoFrame(VbriHeader(300'000, 1000)), {1, 3, 92, 44100}},
        {"after a tag and junk", Id3v2Header(4) + Junk(54) + stereoFrame(xing), {1, 3, 92, 44100}},
        {"frame at the end of the search window",
         Junk(2390) + stereoFrame(xing),
         {1, 3, 92, 44100}},
        {"Info keeps the constant rate",
         stereoFrame(XingHeader("Info", 0x3, 1000, 300'000)),
         {1, 3, 128, 44100}},
        // 144,000 * 64 / 44,100: the 64 kbit/s Info frame takes 208 bytes
        {"an Info frame at a lower rate gives the stream's",
         FrameStart(0xFB, 0x50, 0x00, 36, XingHeader("Info", 0x3, 1000, 300'000))
                 .append(208 - 52, '\0') +
             stereoFrame(""),
         {1, 3, 128, 44100}},
        {"an Info frame with no frame after it keeps its own",
         FrameStart(0xFB, 0x50, 0x00, 36, XingHeader("Info", 0x3, 1000, 300'000)),
         {1, 3, 64, 44100}},
        {"an Info frame followed by another stream's frame keeps its own",
         FrameStart(0xFB, 0x50, 0x00, 36, XingHeader("Info", 0x3, 1000, 300'000))
                 .append(208 - 52, '\0') +
             FrameStart(0xF3, 0x90, 0x40, 21, "") + padding,
         {1, 3, 64, 44100}},
        {"no byte count", stereoFrame(XingHeader("Xing", 0x1, 1000, 0)), {1, 3, 128, 44100}},
        {"no frame count", stereoFrame(XingHeader("Xing", 0x2, 0, 300'000)), {1, 3, 128, 44100}},
        {"zero frames", stereoFrame(XingHeader("Xing", 0x3, 0, 300'000)), {1, 3, 128, 44100}},
        {"beyond any bit rate",
         stereoFrame(XingHeader("Xing", 0x3, 1, 0xFFFFFFFF)),
         {1, 3, 128, 44100}},
        {"where a mono frame has it",
         FrameStart(0xFB, 0x90, 0x00, 21, xing) + padding,
         {1, 3, 128, 44100}},
        {"in a Layer II frame",
         FrameStart(0xFD, 0x90, 0x00, 36, xing) + padding,
         {1, 2, 160, 44100}},
        {"counts cut off by the end of the file",
         FrameStart(0xFB, 0x90, 0x00, 36, xing.substr(0, 12)),
         {1, 3, 128, 44100}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        EXPECT_EQ(ReadFile(dir.write("t.mp3", c.file)), c.expected) << c.name;
        EXPECT_EQ(ReadBytes(c.file), c.expected) << c.name << ", from the bytes";
    }
}

TEST(MP3Info, TheSearchWindowEndsAfter2399Bytes) {
    // The window is counted from the search start; a tag moves it but keeps its length.
    TempDir dir;
    const std::string tag = Id3v2Header(10) + Junk(10);
    // The tag takes 20 bytes and the search starts right behind it, so 2398 is the last of 2399
    // offsets tried. Without a tag the search starts at 3, and 3 + 2398 is the 2401 of the first
    // table.
    EXPECT_EQ(ReadFile(dir.write("in.mp3", tag + Junk(2398) + Mpeg1Layer3Header())).Layer, 3);
    EXPECT_EQ(ReadFile(dir.write("out.mp3", tag + Junk(2399) + Mpeg1Layer3Header())), kFails);
}

// The same object is used for both calls: the first must succeed, or there would be no values to
// preserve. The second file has two bytes, too few for a header, and Layer II at 160 kbit/s must
// survive it.
TEST(MP3Info, FailureLeavesTheValuesAlone) {
    TempDir dir;
    TMP3Info info;
    info.Filename = dir.write("good.mp3", FrameHeader(0xFD, 0x90));
    ASSERT_FALSE(info.Get());
    info.Filename = dir.write("bad.mp3", "\xFF\xFB");
    EXPECT_TRUE(info.Get());
    EXPECT_EQ(info.Layer, 2);
    EXPECT_EQ(info.BitRate, 160);
}

TEST(MP3Info, FindsTheFileWhateverTheCaseOfItsName) {
    TempDir dir;
    dir.write("Track.MP3", Mpeg1Layer3Header());
    // On a file system that tells case apart this name does not exist as written; a failed lookup
    // would give frequency 0.
    EXPECT_EQ(ReadFile(dir / "track.mp3").Frequency, 44100);
}
