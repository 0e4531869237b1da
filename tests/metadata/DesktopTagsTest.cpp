// The fields, pictures, lyrics and streams the desktop rules read, over bytes laid out as the
// taggers lay them out: every ID3v2 version and frame form, FLAC blocks and Ogg pages; and the
// classic rules reading the same bytes as before.

#include "Mp3Builder.h"
#include "PictureFixture.h"
#include "metadata/ByteSource.h"
#include "metadata/EmbeddedContent.h"
#include "metadata/StreamInfo.h"
#include "metadata/TrackFields.h"

#include <gtest/gtest.h>

using namespace orbalon;
using namespace metadata_fixtures;
using namespace std::string_literals;

namespace {

// Splits a size into four 7-bit groups, highest first, so that no byte has its top bit set. 200 is
// 1 * 128 + 72 and becomes 00 00 01 48. Only 28 bits fit; higher bits are dropped silently.
std::string SevenBit(std::uint32_t size) {
    return {static_cast<char>((size >> 21) & 0x7F), static_cast<char>((size >> 14) & 0x7F),
            static_cast<char>((size >> 7) & 0x7F), static_cast<char>(size & 0x7F)};
}

// Writes the low `bytes` bytes of the value, most significant first: BigEndian(7, 4) gives 00 00
// 00 07. `bytes` must not pass 4, since a shift by 32 or more is undefined, and a value too wide
// for the count loses its high bytes.
std::string BigEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The byte order of Ogg page fields and of the lengths in Vorbis comments, the reverse of the FLAC
// and ID3v2 ones: 44100 (0xAC44) gives 44 AC 00 00.
std::string LittleEndian(std::uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
            static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
}

// An ID3v2.4 frame: its size in 7-bit groups, the format flags given.
std::string Frame24(std::string_view id, std::string_view content, char formatFlags = 0) {
    // The size counts the whole content, so a grouping byte or data-length field that a format
    // flag announces must already stand at the front of `content`. The plain '\0' is the first of
    // the two flag bytes, the status flags.
    return std::string(id) + SevenBit(static_cast<std::uint32_t>(content.size())) + '\0' +
           formatFlags + std::string(content);
}

// An ID3v2.2 frame: a three-character id and a three-byte size.
std::string Frame22(std::string_view id, std::string_view content) {
    // The header is 6 bytes with no flags, so this version has no way to mark a frame compressed,
    // grouped or unsynchronised.
    return std::string(id) + BigEndian(static_cast<std::uint32_t>(content.size()), 3) +
           std::string(content);
}

// Puts the encoding byte in front of a text: 0 single-byte, 1 UTF-16 with a byte order mark, 2
// UTF-16 big-endian without one, 3 UTF-8. The text is not converted, so the caller passes bytes
// that match. A text with a NUL inside needs the `s` suffix, or the view ends at that NUL.
std::string Text(std::string_view text, char encoding = 0) {
    return encoding + std::string(text);
}

// Writes each 16-bit unit high byte first and adds no byte order mark, as encoding 2 requires.
std::string Utf16Be(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text)
        out += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return out;
}

// An MPEG frame header with zero bytes behind it, put after a tag so that the tag is not the whole
// file. On its own it serves as the MP3 without a tag.
const std::string kAudio = Mpeg1Layer3Header() + std::string(400, '\0');

// Reads the fields from bytes in memory, with no file on disk. The result is empty when the rules
// find no tag, which differs from a tag whose fields are all empty.
std::optional<TrackFields> Fields(const std::string& file, CollectionRules rules,
                                  FieldScope scope = FieldScope::Whole) {
    MemoryBytes bytes(Bytes(file));
    return ReadTrackFieldsFromBytes(bytes, rules, scope);
}

// Puts all the fields in one line as number|title|artist|album|year, so that one comparison checks
// them together and a failure shows every field. A missing tag gives "untagged", while a tag with
// nothing usable gives "0||||".
std::string Describe(const std::optional<TrackFields>& f) {
    if (!f)
        return "untagged";
    return std::to_string(f->number) + "|" + f->title + "|" + f->artist + "|" + f->album + "|" +
           f->year;
}

// The album view's read: the whole read's number, title and year, nothing else.
void ExpectAlbumViewFields(const std::string& file, CollectionRules rules, const char* what) {
    // The whole read serves as the expected value, with the two fields the narrow read leaves out
    // cleared. A file without a tag stays empty here, so the narrow read must find it untagged as
    // well.
    auto whole = Fields(file, rules);
    if (whole) {
        whole->artist.clear();
        whole->album.clear();
    }
    EXPECT_EQ(Describe(Fields(file, rules, FieldScope::NumberTitleYear)), Describe(whole)) << what;
}

// One file and what Describe must give for it under each set of rules. An expected text that holds
// a NUL needs the `s` suffix to keep what follows it.
struct FieldsCase {
    const char* what;
    std::string file;
    std::string desktop;
    std::string classic;
};

// Reads each file under both rules against the written expectations, then checks the narrow read
// against the whole one under the same rules. A case added to a table gets the narrow check
// without further work.
void ExpectFields(const std::vector<FieldsCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(Fields(c.file, CollectionRules::Desktop)), c.desktop) << c.what;
        EXPECT_EQ(Describe(Fields(c.file, CollectionRules::Classic)), c.classic) << c.what;
        for (const auto rules : {CollectionRules::Desktop, CollectionRules::Classic})
            ExpectAlbumViewFields(c.file, rules, c.what);
    }
}

const std::string kUntitledTag = "0||||";

} // namespace

TEST(DesktopTags, Id3v2FramesOfEveryVersion) {
    // With its encoding byte the content is 201 bytes long, stored as 00 00 01 49 in 7-bit groups
    // (128 + 73). Read as a plain 32-bit number, that would be 329 and run past the track frame
    // behind it, so the expected number 2 shows that the size was read right.
    const std::string title200(200, 'x');
    // In the grouped ID3v2.3 frame, the size 7 is the group byte G, the encoding byte and the five
    // letters of "Title". The desktop rules step over G; the classic ones take it as text, so
    // their title begins with "G\0". Likewise they give "xyz" from the compressed album frame,
    // which the desktop rules pass over.
    ExpectFields({
        {"ID3v2.2 as iTunes and old mutagen wrote it",
         Id3v2Tag(Frame22("TT2", Text("Love/Hate")) + Frame22("TP1", Text("Artist")) +
                      Frame22("TAL", Text("Album")) + Frame22("TRK", Text("4/9")) +
                      Frame22("TYE", Text("1999")),
                  2) +
             kAudio,
         "4|Love/Hate|Artist|Album|1999", kUntitledTag},
        {"ID3v2.3: the same under both, the year under the desktop rules only",
         Id3v2Tag(TextFrame("TIT2", "Title") + TextFrame("TRCK", "07") +
                  TextFrame("TYER", "2001")) +
             kAudio,
         "7|Title|||2001", "7|Title|||"},
        {"ID3v2.4 UTF-8 with a recording date (mutagen, ffmpeg)",
         Id3v2Tag(Frame24("TIT2", Text("Любовь", 3)) + Frame24("TRCK", Text("7/12", 3)) +
                      Frame24("TDRC", Text("2004-05-01", 3)),
                  4) +
             kAudio,
         "7|Любовь|||2004", kUntitledTag},
        {"ID3v2.4 UTF-16 big-endian without a byte order mark",
         Id3v2Tag(Frame24("TIT2", Text(Utf16Be(u"Песня"), 2)), 4) + kAudio, "0|Песня|||",
         kUntitledTag},
        {"ID3v2.4 Windows-1251 in a Latin-1 frame",
         Id3v2Tag(Frame24("TIT2", Text("\xCF\xE5\xF1\xED\xFF")), 4) + kAudio, "0|Песня|||",
         kUntitledTag},
        {"ID3v2.4 frame size past 127 in 7-bit groups",
         Id3v2Tag(Frame24("TIT2", Text(title200)) + Frame24("TRCK", Text("2")), 4) + kAudio,
         "2|" + title200 + "|||", kUntitledTag},
        {"ID3v2.4 list of values: the first",
         Id3v2Tag(Frame24("TPE1", Text("One\0Two"s, 3)), 4) + kAudio, "0||One||", kUntitledTag},
        {"ID3v2.4 data-length indicator and grouping byte in front of the content",
         Id3v2Tag(Frame24("TIT2", "\x00\x00\x00\x06"s + Text("Title"), 0x01) +
                      Frame24("TRCK", "\x05"s + Text("3"), 0x40),
                  4) +
             kAudio,
         "3|Title|||", kUntitledTag},
        {"ID3v2.4 compressed and encrypted frames are passed over",
         Id3v2Tag(Frame24("TIT2", "\x00\x00\x00\x09xyz"s, 0x09) + Frame24("TALB", "abc", 0x04) +
                      Frame24("TRCK", Text("5")),
                  4) +
             kAudio,
         "5||||", kUntitledTag},
        {"ID3v2.4 frame unsynchronisation",
         Id3v2Tag(Frame24("TIT2", Unsynchronise(Text(Utf16Le(u"ÿÿ"), 1)), 0x02), 4) + kAudio,
         "0|ÿÿ|||", kUntitledTag},
        {"ID3v2.4 unsynchronisation flagged for the whole tag",
         Id3v2Tag(Frame24("TIT2", Unsynchronise(Text(Utf16Le(u"ÿÿ"), 1))), 4, 0x80) + kAudio,
         "0|ÿÿ|||", kUntitledTag},
        {"ID3v2.4 extended header, its size counting itself",
         Id3v2Tag("\x00\x00\x00\x06\x01\x00"s + Frame24("TIT2", Text("Title")), 4, 0x40) + kAudio,
         "0|Title|||", kUntitledTag},
        {"ID3v2.4 extended header flagged, frames right behind",
         Id3v2Tag(Frame24("TIT2", Text("Title")), 4, 0x40) + kAudio, "0|Title|||", kUntitledTag},
        {"ID3v2.4 footer flagged",
         Id3v2Tag(Frame24("TIT2", Text("Title")), 4, 0x10) + "3DI\x04\x00\x10"s + SevenBit(17) +
             kAudio,
         "0|Title|||", kUntitledTag},
        {"ID3v2.3 grouped frame and compressed frame",
         Id3v2Tag("TIT2"s + BigEndian(7, 4) + "\x00\x20"s + "G" + Text("Title") + "TALB" +
                  BigEndian(7, 4) + "\x00\x80"s + "\x00\x00\x00\x09xyz"s + TextFrame("TRCK", "4")) +
             kAudio,
         "4|Title|||", "4|G\0Title||xyz|"s},
        {"ID3v2.3 original year when no recording year",
         Id3v2Tag(TextFrame("TORY", "1975")) + kAudio, "0||||1975", kUntitledTag},
        {"ID3v2.4 recording date before original date",
         Id3v2Tag(Frame24("TDOR", Text("1975")) + Frame24("TDRC", Text("1999-01")), 4) + kAudio,
         "0||||1999", kUntitledTag},
        {"ID3v2.4 original release date alone", Id3v2Tag(Frame24("TDOR", Text("1975-03")), 4),
         "0||||1975", kUntitledTag},
        {"a year that is not one", Id3v2Tag(Frame24("TDRC", Text("199")), 4), "0||||",
         kUntitledTag},
        {"ID3v2.5 is tagged without texts, ID3v1 not read",
         Id3v2Tag(Frame24("TIT2", Text("Title")), 5) + kAudio + Id3v1Block({.title = "One"}),
         kUntitledTag, kUntitledTag},
        {"ID3v1 alone gives its year under the desktop rules",
         kAudio + Id3v1Block({.title = "One", .year = "1987", .byte126 = 2}), "2|One|||1987",
         "2|One|||"},
    });
}

namespace {

// Only the leading bytes matter, as they mark the data as JPEG whatever MIME type the tag states.
// The space after \xE0 also ends the escape, which would otherwise take in any hex digit that
// followed.
const std::string kJpeg = "\xFF\xD8\xFF\xE0 not a whole picture, but a JPEG's first bytes";

// A vendor text and a comment count, then the comments, each text with its length in front. The
// closing bit that Ogg Vorbis needs is left to VorbisFile, since FLAC and Opus do not have it.
std::string VorbisCommentBlock(const std::vector<std::string>& comments) {
    std::string block =
        LittleEndian(6) + "tester" + LittleEndian(static_cast<std::uint32_t>(comments.size()));
    for (const auto& comment : comments)
        block += LittleEndian(static_cast<std::uint32_t>(comment.size())) + comment;
    return block;
}

// The numbers are big-endian, unlike those of a comment block. The 16 zero bytes stand for width,
// height, colour depth and palette size, so the picture's length and data come only after them.
std::string FlacPictureBlock(std::uint32_t type, std::string_view mime, std::string_view data) {
    return BigEndian(type, 4) + BigEndian(static_cast<std::uint32_t>(mime.size()), 4) +
           std::string(mime) + BigEndian(4, 4) + "desc" + std::string(16, '\0') +
           BigEndian(static_cast<std::uint32_t>(data.size()), 4) + std::string(data);
}

// The top bit of the first byte marks the last metadata block, and the low seven bits hold the
// type. Exactly one block of a file, the final one, should be given `last`, as the audio starts
// right behind it.
std::string FlacBlock(int type, std::string_view content, bool last = false) {
    return static_cast<char>(type | (last ? 0x80 : 0)) +
           BigEndian(static_cast<std::uint32_t>(content.size()), 3) + std::string(content);
}

// Rate in 20 bits, 2 channels, 16 bits per sample, the sample count in 36.
std::string StreamInfoBlock(std::uint32_t rate, std::uint64_t samples) {
    // The first ten bytes are the block and frame size limits, left at zero.
    std::string block = std::string(10, '\0');
    block += static_cast<char>(rate >> 12);
    block += static_cast<char>((rate >> 4) & 0xFF);
    // The low four bits of the rate share this byte with the channel count less one (3 bits) and
    // the top bit of the sample size less one. 44100 is 0x0AC44, so the three bytes are 0A C4 42.
    block += static_cast<char>(((rate & 0x0F) << 4) | (1 << 1) | 0);
    // The lower four bits of 15, the sample size less one, then the top four bits of the 36-bit
    // sample count. 441000 samples (0x6BAA8) give F0 here and 00 06 BA A8 next.
    block += static_cast<char>((15 << 4) | ((samples >> 32) & 0x0F));
    block += BigEndian(static_cast<std::uint32_t>(samples), 4);
    // The last 16 bytes are the checksum of the audio, zero for unknown, which brings the block to
    // its fixed 34 bytes.
    return block + std::string(16, '\0');
}

// One page per packet, no checksum (the readers do not check it).
std::string OggPage(std::uint32_t serial, std::uint32_t sequence, std::uint64_t granule,
                    std::string_view packet) {
    // A packet's length is a run of 255s closed by a smaller value: 300 gives 255, 45. A multiple
    // of 255 still needs the closing 0, or the packet would continue on the next page. The segment
    // count must fit in one byte, so a packet here may have at most 65024 bytes; the largest used,
    // 60000, takes 236 segments.
    std::string lacing(packet.size() / 255, '\xFF');
    lacing += static_cast<char>(packet.size() % 255);
    // The NUL is the format version. The flag 2 marks the first page of a stream, which is why
    // each serial has to start at sequence 0.
    std::string page = "OggS\0"s + (sequence == 0 ? '\x02' : '\0');
    // The granule is the stream position at the end of the page, 64 bits with the low half first.
    // On the last page it gives the length of the stream.
    page += LittleEndian(static_cast<std::uint32_t>(granule)) +
            LittleEndian(static_cast<std::uint32_t>(granule >> 32));
    page += LittleEndian(serial) + LittleEndian(sequence) + LittleEndian(0);
    return page + static_cast<char>(lacing.size()) + lacing + std::string(packet);
}

// Builds the three header packets and one audio page. A page with serial 9 stands among those of
// serial 7, so the file holds two streams whose pages only the serial tells apart. `lastGranule`
// counts samples at 44100 Hz.
std::string VorbisFile(const std::vector<std::string>& comments, std::uint64_t lastGranule,
                       std::size_t audioBytes) {
    const std::string identification =
        "\x01vorbis"s + LittleEndian(0) + '\x02' + LittleEndian(44100) + std::string(13, '\0');
    return OggPage(7, 0, 0, identification) +
           OggPage(7, 1, 0, "\x03vorbis" + VorbisCommentBlock(comments) + '\x01') +
           OggPage(7, 2, 0, "\x05vorbis setup") + OggPage(9, 0, 0, "another stream") +
           OggPage(7, 3, lastGranule, std::string(audioBytes, 'a'));
}

std::string OpusFile(const std::vector<std::string>& comments, std::uint64_t lastGranule,
                     std::size_t audioBytes) {
    // The bytes 38 01 are the pre-skip, 312 samples to drop from the start. The 44100 is only the
    // rate of the original input; Opus positions count at 48000 Hz.
    const std::string identification =
        "OpusHead\x01\x02"s + "\x38\x01" + LittleEndian(44100) + std::string(3, '\0');
    return OggPage(3, 0, 0, identification) +
           OggPage(3, 1, 0, "OpusTags" + VorbisCommentBlock(comments)) +
           OggPage(3, 2, lastGranule, std::string(audioBytes, 'a'));
}

// `pictures` holds finished blocks, headers included, or nothing. They stand before the comments,
// and a padding block is the last one, so the comment block is never at the end. The stream info
// states 441000 samples at 44100 Hz, which is 10 seconds.
std::string FlacFile(const std::vector<std::string>& comments, const std::string& pictures,
                     std::size_t audioBytes) {
    return "fLaC" + FlacBlock(0, StreamInfoBlock(44100, 441000)) + pictures +
           FlacBlock(4, VorbisCommentBlock(comments)) + FlacBlock(1, std::string(100, '\0'), true) +
           std::string(audioBytes, '\xAA');
}

// Names come in mixed case and must still match. Of the two titles the first is expected, the
// track loses its "/10", and the date is cut to its year.
const std::vector<std::string> kComments{"title=Love/Hate",
                                         "TRACKNUMBER=3/10",
                                         "Date=2001-02-03",
                                         "ARTIST=Кино",
                                         "ALBUM=Группа крови",
                                         "TITLE=second title",
                                         "UNSYNCEDLYRICS=Line 1\nLine 2"};
const std::string kVorbisFields = "3|Love/Hate|Кино|Группа крови|2001";

} // namespace

TEST(DesktopTags, VorbisCommentsOfFlacOggAndOpus) {
    // In the last case, byte 93 is the low byte of the comment count: 47 bytes for the first page,
    // 28 for the second page's header and segment table, 8 for "OpusTags", then 4 and 6 for the
    // vendor text. The count becomes 9 with no comments behind it, and the file must still read as
    // tagged but empty.
    ExpectFields({
        {"FLAC", FlacFile(kComments, "", 10), kVorbisFields, "untagged"},
        {"Ogg Vorbis", VorbisFile(kComments, 100, 10), kVorbisFields, "untagged"},
        {"Opus", OpusFile(kComments, 100, 10), kVorbisFields, "untagged"},
        {"FLAC without comments", "fLaC" + FlacBlock(0, StreamInfoBlock(44100, 1), true),
         "untagged", "untagged"},
        {"the year from YEAR, then the original date",
         FlacFile({"YEAR=1990", "ORIGINALDATE=1980"}, "", 0) + "", "0||||1990", "untagged"},
        {"the original date alone", OpusFile({"ORIGINALDATE=1980-01-01"}, 0, 0), "0||||1980",
         "untagged"},
        {"a Windows-1251 title", FlacFile({"TITLE=\xCF\xE5\xF1\xED\xFF"}, "", 0), "0|Песня|||",
         "untagged"},
        {"a comment count past the comments", OpusFile({}, 0, 0).replace(93, 1, "\x09"), "0||||",
         "untagged"},
    });
}

// The front cover, type 3, wins wherever it stands; without one the first picture is taken. Where
// the bytes show PNG or JPEG they decide the MIME type, so "image/jpg", "JPG" and an empty type
// all come out in the proper form.
TEST(DesktopTags, EmbeddedPicturesFrontCoverElseFirst) {
    const auto apic = [](char type, std::string_view mime, std::string_view data,
                         char encoding = 0) {
        // The description ends with one NUL in a single-byte encoding and with two in UTF-16. The
        // byte order mark is a literal of its own because the "d" after it is a hex digit and
        // would be taken into the \xFE escape.
        return Id3v2Frame("APIC", encoding + std::string(mime) + '\0' + type +
                                      (encoding == 1 ? "\xFF\xFE"s + "d\0\0\0"s : "desc\0"s) +
                                      std::string(data));
    };
    // Vorbis comments are text, so a FLAC picture block is carried in one as base64. The data
    // expected from it, "pictu", has no picture signature, so the MIME type stated in the block is
    // kept.
    const std::string base64Png =
        "METADATA_BLOCK_PICTURE=AAAAAwAAAAlpbWFnZS9wbmcAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAVwaWN0dQ==";
    // The FLAC block cut to 40 bytes ends inside the 16 bytes of dimensions, which run from byte
    // 26 to 42, before the length of the data. Its block header states the shorter size, so the
    // blocks behind it stay readable and only the picture is refused.
    struct Case {
        const char* what;
        std::string file;
        std::optional<std::pair<std::string, std::string>> picture; // MIME type and bytes
    } cases[] = {
        {"ID3v2.3 front cover after another picture",
         Id3v2Tag(apic(4, "image/png", kPng) + apic(3, "image/jpg", kJpeg)) + kAudio,
         std::pair{"image/jpeg"s, kJpeg}},
        {"ID3v2.3 no front cover: the first",
         Id3v2Tag(apic(0, "image/png", kPng) + apic(4, "image/jpeg", kJpeg)) + kAudio,
         std::pair{"image/png"s, std::string(kPng)}},
        {"ID3v2.3 UTF-16 description", Id3v2Tag(apic(3, "", kPng, 1)) + kAudio,
         std::pair{"image/png"s, std::string(kPng)}},
        {"ID3v2.4 stated type kept when the bytes show neither",
         Id3v2Tag(Frame24("APIC", "\0image/GIF\0\x03\0GIF89a"s), 4),
         std::pair{"image/GIF"s, "GIF89a"s}},
        {"ID3v2.2 PIC", Id3v2Tag(Frame22("PIC", "\0JPG\x03\0"s + kJpeg), 2),
         std::pair{"image/jpeg"s, kJpeg}},
        {"a link to a file is no picture", Id3v2Tag(Frame22("PIC", "\0-->\x03\0cover.jpg"s), 2),
         std::nullopt},
        {"an empty picture", Id3v2Tag(apic(3, "image/jpeg", "")), std::nullopt},
        {"FLAC picture blocks",
         FlacFile({},
                  FlacBlock(6, FlacPictureBlock(0, "image/png", kPng)) +
                      FlacBlock(6, FlacPictureBlock(3, "image/jpeg", kJpeg)),
                  0),
         std::pair{"image/jpeg"s, kJpeg}},
        {"FLAC picture block cut short",
         FlacFile({}, FlacBlock(6, FlacPictureBlock(3, "image/jpeg", kJpeg).substr(0, 40)), 0),
         std::nullopt},
        {"Opus base64 picture block", OpusFile({"TITLE=x", base64Png}, 0, 0),
         std::pair{"image/png"s, "pictu"s}},
        {"Ogg Vorbis broken base64", VorbisFile({"METADATA_BLOCK_PICTURE=A*==="}, 0, 0),
         std::nullopt},
        {"no tag", kAudio, std::nullopt},
    };
    for (const auto& c : cases) {
        MemoryBytes bytes(Bytes(c.file));
        const auto picture = ReadEmbeddedPictureFromBytes(bytes);
        // Stops the test on a mismatch, because the lines below look into both values and may do
        // so only when both hold a picture.
        ASSERT_EQ(picture.has_value(), c.picture.has_value()) << c.what;
        if (!picture)
            continue;
        EXPECT_EQ(picture->mimeType, c.picture->first) << c.what;
        EXPECT_EQ(std::string(picture->data.begin(), picture->data.end()), c.picture->second)
            << c.what;
    }
}

TEST(DesktopTags, EmbeddedUnsynchronisedLyrics) {
    // The description passed in must bring its own terminator: one NUL for single-byte text and
    // UTF-8, two for UTF-16. The `s` on "eng" matters, as a char added to a plain literal would
    // move the pointer instead of joining text.
    const auto uslt = [](char encoding, std::string_view description, std::string_view text) {
        return encoding + "eng"s + std::string(description) + std::string(text);
    };
    struct Case {
        const char* what;
        std::string file;
        // Empty when no lyrics are expected. Line breaks are compared as stored, so "\r\n" must
        // come back unchanged.
        std::optional<std::string> lyrics;
    } cases[] = {
        {"ID3v2.3 USLT", Id3v2Tag(Id3v2Frame("USLT", uslt(0, "desc\0"s, "Line 1\r\nLine 2"))),
         "Line 1\r\nLine 2"},
        {"ID3v2.3 USLT UTF-16, the first of two",
         Id3v2Tag(Id3v2Frame("USLT", uslt(1, Utf16Le(u"d") + "\0\0"s, Utf16Le(u"Текст"))) +
                  Id3v2Frame("USLT", uslt(0, "\0"s, "other"))),
         "Текст"},
        {"ID3v2.4 USLT UTF-8, an empty one passed over",
         Id3v2Tag(Frame24("USLT", uslt(3, "\0"s, "")) + Frame24("USLT", uslt(3, "\0"s, "Слова")),
                  4),
         "Слова"},
        {"ID3v2.2 ULT", Id3v2Tag(Frame22("ULT", uslt(0, "\0"s, "Words")), 2), "Words"},
        {"Vorbis UNSYNCEDLYRICS in FLAC", FlacFile(kComments, "", 0), "Line 1\nLine 2"},
        {"Vorbis LYRICS in Opus", OpusFile({"LYRICS=Words"}, 0, 0), "Words"},
        {"none", Id3v2Tag(TextFrame("TIT2", "x")) + kAudio, std::nullopt},
    };
    for (const auto& c : cases) {
        MemoryBytes bytes(Bytes(c.file));
        EXPECT_EQ(ReadEmbeddedLyricsFromBytes(bytes), c.lyrics) << c.what;
    }
}

// The length comes from the sample count in FLAC and from the last granule in Ogg. For Opus the
// pre-skip is taken off first: (480312 - 312) / 48000 is 10 seconds. A granule of 0 leaves the
// length unknown, and both length and bit rate are then 0.
TEST(DesktopTags, StreamsOfFlacOggAndOpus) {
    struct Case {
        const char* what;
        std::string file;
        std::string codec;
        std::uint32_t frequency;
        std::int64_t lengthMicroseconds;
        std::uint32_t audioBytes; // over which the average bit rate is taken
    } cases[] = {
        {"FLAC, 10 s", FlacFile({}, "", 160'000), "FLAC", 44100, 10'000'000, 160'000},
        {"Ogg Vorbis, 10 s", VorbisFile({}, 441'000, 60'000), "Vorbis", 44100, 10'000'000, 0},
        {"Opus, 10 s after its pre-skip", OpusFile({}, 480'000 + 312, 50'000), "Opus", 48000,
         10'000'000, 0},
        {"Opus of unknown length", OpusFile({}, 0, 10), "Opus", 48000, 0, 0},
    };
    for (const auto& c : cases) {
        MemoryBytes bytes(Bytes(c.file));
        const auto stream = ReadDesktopStreamInfo(bytes);
        ASSERT_TRUE(stream) << c.what;
        EXPECT_EQ(stream->codec, c.codec) << c.what;
        EXPECT_EQ(stream->frequency, c.frequency) << c.what;
        EXPECT_EQ(stream->lengthMicroseconds, c.lengthMicroseconds) << c.what;
        // An Ogg stream's rate is taken over the whole file, FLAC's over its frames.
        const double bytesCounted = c.audioBytes ? c.audioBytes : c.file.size();
        // The 10 is the length in seconds that every case with a known length shares, so a case of
        // another length needs this formula changed. FLAC gives 160000 * 8 / 10 / 1000 = 128
        // kbit/s; adding 0.5 rounds to the nearest.
        const auto expected = c.lengthMicroseconds
                                  ? static_cast<std::uint32_t>(bytesCounted * 8 / 10 / 1000 + 0.5)
                                  : 0;
        EXPECT_EQ(stream->bitRate, expected) << c.what;
    }
    // MP3 bytes are not among the streams this reader knows, and it answers with nothing instead
    // of a guess.
    MemoryBytes mp3(Bytes(kAudio));
    EXPECT_EQ(ReadDesktopStreamInfo(mp3), std::nullopt);
}
