/*
 * Builds ID3v2 tags as byte strings and checks what TID3v2 makes of them: the texts, the track
 * number, the tag size and whether a tag was found. Table cases hand bare frames to LoadedFrames,
 * which wraps them in a version 3 tag and passes the result to Loaded, which reads it from memory.
 * The last tests write real files into a TempDir and read them by path with LoadFromFile. A true
 * return means that the bytes could be read; TagFound tells separately whether they began with a
 * tag.
 */
#include "metadata/ID3v2.h"

#include "Mp3Builder.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orbalon;
using namespace metadata_fixtures;
using testing_support::TempDir;

namespace {

// A failed load is recorded but does not stop the test, so the tag still comes back and the
// caller's own checks run too. Inputs that are expected to make the load return false must call
// LoadFromBytes directly, as NotATag does.
TID3v2 Loaded(const std::string& file) {
    TID3v2 tag;
    EXPECT_TRUE(tag.LoadFromBytes(Bytes(file)));
    return tag;
}

// The three bytes behind the tag stand for the start of the audio, so the tag does not end exactly
// where the file does.
TID3v2 LoadedFrames(const std::string& frames) {
    return Loaded(Id3v2Tag(frames) + "\xFF\xFB\x90");
}

// The case name goes into each message because the loop would otherwise not show which input left
// a text behind.
void ExpectNoTexts(const TID3v2& tag, const char* name) {
    for (const std::string* text : {&tag.TitleText, &tag.ArtistText, &tag.AlbumText, &tag.YearText,
                                    &tag.GenreText, &tag.CommentText})
        EXPECT_EQ(*text, "") << name;
    EXPECT_EQ(tag.TrackNo, 0) << name;
}

} // namespace

TEST(ID3v2, ReadsTheSevenFrames) {
    // COMM needs an explicit length of 11, three for the language, one for the NUL that ends an
    // empty description and seven for the text; without it the literal would stop at the NUL. TXXX
    // is a frame that must leave the fields alone.
    const std::string frames =
        TextFrame("TIT2", "Title") + TextFrame("TPE1", "Artist") + TextFrame("TALB", "Album") +
        TextFrame("TRCK", "3/12") + TextFrame("TYER", "1999") + TextFrame("TCON", "(17)Rock") +
        TextFrame("COMM", std::string("rus\0Comment", 11)) + TextFrame("TXXX", "other");
    const std::string file = Id3v2Tag(frames);
    const TID3v2 tag = Loaded(file);
    EXPECT_TRUE(tag.TagFound);
    EXPECT_EQ(tag.MajorVersion, 3);
    // TagSize counts the ten header bytes as well as the body. Here the tag is the whole file, so
    // a tag ending exactly at the file's end has to be accepted.
    EXPECT_EQ(tag.TagSize, static_cast<std::int32_t>(file.size()));
    EXPECT_EQ(tag.TitleText, "Title");
    EXPECT_EQ(tag.ArtistText, "Artist");
    EXPECT_EQ(tag.AlbumText, "Album");
    EXPECT_EQ(tag.TrackNo, 3);
    EXPECT_EQ(tag.YearText, "1999");
    EXPECT_EQ(tag.GenreText, "Rock");
    EXPECT_EQ(tag.CommentText, "Comment");
}

// Encoding byte 0 stands in front of both Windows-1251 and UTF-8 bytes here, and both must come
// out as the same UTF-8 text. With encoding 1 the byte order mark decides: FE FF 04 1F is U+041F,
// "П". Terminators and surrounding blanks are removed, and a frame without even an encoding byte
// gives an empty text.
TEST(ID3v2, TextsAreDecodedWhereTheyEnter) {
    struct Case {
        const char* name;
        std::string frame, title;
    } cases[] = {
        {"Windows-1251", TextFrame("TIT2", "\xCF\xE5\xF1\xED\xFF"), "Песня"},
        {"UTF-8 in encoding 0", TextFrame("TIT2", "Песня"), "Песня"},
        {"UTF-16 little-endian", TextFrame("TIT2", Utf16Le(u"Песня"), 1), "Песня"},
        {"UTF-16 big-endian", TextFrame("TIT2", "\xFE\xFF\x04\x1F\x04\x35", 1), "Пе"},
        {"UTF-16 with terminator", TextFrame("TIT2", Utf16Le(u" Ля ") + std::string(2, '\0'), 1),
         "Ля"},
        {"trailing NUL", TextFrame("TIT2", std::string("Title\0", 6)), "Title"},
        {"blanks around", TextFrame("TIT2", "  Title \t"), "Title"},
        {"empty frame", Id3v2Frame("TIT2", ""), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadedFrames(c.frame).TitleText, c.title) << c.name;
}

// The number is what stands before the slash, and it must be a number as a whole: "3x" and "3 /12"
// give 0, while " 7 " gives 7 because the text's outer blanks are gone by then. Values beyond the
// 8-bit field give 0 instead of wrapping, so "256" and "999" are both 0. A leading plus and the
// "$" form for hexadecimal are accepted: "$1F" is 31.
TEST(ID3v2, TrackNumbers) {
    struct Case {
        std::string text;
        std::uint8_t track;
    } cases[] = {{"3/12", 3},  {"03", 3},  {" 7 ", 7},  {"3 /12", 0}, {"A3", 0},   {"", 0},
                 {"255", 255}, {"256", 0}, {"-1", 0},   {"/12", 0},   {"+4", 4},   {"1", 1},
                 {"999", 0},   {"3x", 0},  {"0003", 3}, {"$1F", 31},  {"00256", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LoadedFrames(TextFrame("TRCK", c.text)).TrackNo, c.track) << c.text;
    EXPECT_EQ(LoadedFrames(TextFrame("TIT2", "x")).TrackNo, 0) << "no TRCK frame";
    // Digits that are not plain single-byte text are decoded before they are read.
    struct Encoded {
        const char* name;
        std::string text;
        char encoding;
        std::uint8_t track;
    } encoded[] = {{"UTF-16", Utf16Le(u"5/9"), 1, 5},
                   {"UTF-8 with its mark",
                    "\xEF\xBB\xBF"
                    "8",
                    0, 8},
                   {"Windows-1251 letter after", "4\xC0", 0, 0}};
    for (const auto& c : encoded)
        EXPECT_EQ(LoadedFrames(TextFrame("TRCK", c.text, c.encoding)).TrackNo, c.track) << c.name;
}

// The expected values match a cut after the last closing parenthesis, wherever it stands:
// "(1)(2)Jazz" leaves "Jazz", but "Rock (live)" leaves nothing. The blank in " Rock" stays, so no
// trimming follows the cut.
TEST(ID3v2, GenreReferencesAreDropped) {
    struct Case {
        std::string text, genre;
    } cases[] = {{"(17)Rock", "Rock"}, {"(17)", ""},        {"(17) Rock", " Rock"},
                 {"Rock", "Rock"},     {"Rock (live)", ""}, {"(1)(2)Jazz", "Jazz"}};
    for (const auto& c : cases)
        EXPECT_EQ(LoadedFrames(TextFrame("TCON", c.text)).GenreText, c.genre) << c.text;
}

// These contents are built with Id3v2Frame, so the encoding byte is written out as their first
// byte, followed by three language bytes. An empty description vanishes with its terminator,
// whereas "Desc" stays in front with a single NUL behind it, in UTF-16 too once decoded. In UTF-16
// the description and the text carry a byte order mark each.
TEST(ID3v2, Comments) {
    struct Case {
        const char* name;
        std::string content, comment;
    } cases[] = {
        {"no description", std::string("\0rus\0Text", 9), "Text"},
        {"description stays in front", std::string("\0rusDesc\0Text", 13),
         std::string("Desc\0Text", 9)},
        {"UTF-16 no description",
         "\x01rus" + Utf16Le(u"") + std::string(2, '\0') + Utf16Le(u"Текст"), "Текст"},
        {"UTF-16 description", "\x01rus" + Utf16Le(u"d") + std::string(2, '\0') + Utf16Le(u"Т"),
         std::string("d\0Т", 4)},
        {"too short", std::string("\0ru", 3), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadedFrames(Id3v2Frame("COMM", c.content)).CommentText, c.comment) << c.name;
}

// The encoding byte counts towards the 250, which leaves 249 letters. The walk must still step
// over the full stated size, 300 bytes for this title, or the artist frame behind it would be
// missed. The last check fills the limit exactly.
TEST(ID3v2, AtMost250BytesOfAFrameAreKept) {
    const std::string long_(299, 'x');
    EXPECT_EQ(LoadedFrames(TextFrame("TIT2", long_) + TextFrame("TPE1", "after")).TitleText,
              long_.substr(0, 249));
    EXPECT_EQ(LoadedFrames(TextFrame("TIT2", long_) + TextFrame("TPE1", "after")).ArtistText,
              "after");
    EXPECT_EQ(LoadedFrames(TextFrame("TIT2", long_.substr(0, 249))).TitleText,
              long_.substr(0, 249));
}

// The frames are read in order until something that cannot be a frame header turns up, and what
// was read before that point is kept. An unknown id with a plausible form is stepped over by its
// size, while zero bytes, a small letter or a size such as 0x80000005 end the walk.
TEST(ID3v2, TheWalk) {
    struct Case {
        const char* name;
        std::string frames;
        std::string title;
    } cases[] = {
        {"the later of two frames wins", TextFrame("TIT2", "one") + TextFrame("TIT2", "two"),
         "two"},
        {"zero padding ends the walk",
         TextFrame("TIT2", "one") + std::string(20, '\0') + TextFrame("TIT2", "two"), "one"},
        {"a small letter ends the walk", TextFrame("TIT2", "one") + TextFrame("tit2", "two"),
         "one"},
        {"unknown frames are skipped",
         Id3v2Frame("APIC", std::string(5000, '\xFF')) + TextFrame("TIT2", "one"), "one"},
        {"ids compare exactly", TextFrame("TIT2", "one") + TextFrame("TIT3", "two"), "one"},
        {"a size past 31 bits ends the walk",
         TextFrame("TIT2", "one") + std::string("TIT2\x80\0\0\x05\0\0\0two", 13), "one"},
        {"v2.2 ids padded with NUL are unknown frames",
         std::string("TT2\0", 4) + TextFrame("TIT2", "one").substr(4), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadedFrames(c.frames).TitleText, c.title) << c.name;
}

// In the second file the title frame states four content bytes and only two are there, because
// substr keeps its ten header bytes plus two.
TEST(ID3v2, FramesMayRunPastTheTagButNotPastTheFile) {
    const std::string title = TextFrame("TIT2", "one");
    // The tag's size covers the frame header only; the content lies after it, and still counts.
    EXPECT_EQ(Loaded(Id3v2Header(10) + title).TitleText, "one");
    // Content cut short by the file's end: that frame is lost, the ones before it kept.
    TID3v2 cut = Loaded(Id3v2Header(20) + TextFrame("TPE1", "a") + title.substr(0, 12));
    EXPECT_EQ(cut.ArtistText, "a");
    EXPECT_EQ(cut.TitleText, "");
}

// A tag can be recognised and still yield no texts. TagSize is kept for versions 2 and 4, for
// instance 10 + 10 + 2 = 22, but is 0 when the stated size does not fit the file. In the last case
// the final size byte 0x80 counts as 128, beyond this 22-byte file; dropping its top bit would
// give 0, which would fit.
TEST(ID3v2, TagsWithoutTexts) {
    struct Case {
        const char* name;
        std::string file;
        std::uint8_t major;
        std::int32_t tagSize;
    } cases[] = {
        {"ID3v2.4", Id3v2Tag(TextFrame("TIT2", "x"), 4), 4, 22},
        {"ID3v2.2", Id3v2Tag(std::string("TT2\0\0\x02\0x", 8), 2), 2, 18},
        {"stated size past the end", Id3v2Header(100) + TextFrame("TIT2", "x"), 3, 0},
        {"stated 256 MB", Id3v2Header(0x0FFFFFFF) + TextFrame("TIT2", "x"), 3, 0},
        {"size bytes taken whole", Id3v2Header(0).substr(0, 9) + "\x80" + TextFrame("TIT2", "x"), 3,
         0},
    };
    for (const auto& c : cases) {
        const TID3v2 tag = Loaded(c.file);
        EXPECT_TRUE(tag.TagFound) << c.name;
        EXPECT_EQ(tag.MajorVersion, c.major) << c.name;
        EXPECT_EQ(tag.TagSize, c.tagSize) << c.name;
        ExpectNoTexts(tag, c.name);
    }
}

// Nine bytes cannot hold the ten-byte header, so the load itself fails. Twelve bytes with "id3" in
// small letters are read without trouble and are simply no tag.
TEST(ID3v2, NotATag) {
    TID3v2 tag;
    EXPECT_FALSE(tag.LoadFromBytes(Bytes(std::string("ID3\x03\0\0\0\0\x10", 9))));
    EXPECT_FALSE(tag.TagFound);
    EXPECT_TRUE(tag.LoadFromBytes(Bytes(std::string("id3\x03\0\0\0\0\0\0\0\0", 12))));
    EXPECT_FALSE(tag.TagFound);
}

// Flag 0x40 announces the extended header, whose stated size leaves out its own four size bytes: 6
// means 10 bytes to skip, 10 means 14. A two-byte body cannot hold even that size, so no title is
// found.
TEST(ID3v2, ExtendedHeaderIsSkipped) {
    const std::string title = TextFrame("TIT2", "Title");
    for (const std::string& ext : {std::string("\0\0\0\x06\0\0\0\0\0\0", 10),
                                   std::string("\0\0\0\x0A\x80\0\0\0\0\0\x12\x34\x56\x78", 14)}) {
        const TID3v2 tag = Loaded(Id3v2Tag(ext + title, 3, 0x40));
        EXPECT_EQ(tag.TitleText, "Title") << ext.size();
    }
    EXPECT_EQ(Loaded(Id3v2Tag(std::string("\0\0", 2), 3, 0x40)).TitleText, "") << "cut short";
}

TEST(ID3v2, UnsynchronisedTagIsResynchronised) {
    // Windows-1251 "я" is 0xFF: unsynchronisation puts a 0x00 after it, as after any 0xFF.
    const std::string frames = TextFrame("TIT2", "\xFF\xFF") +
                               TextFrame("TPE1", Utf16Le(u"ÿÿ"), 1) + TextFrame("TALB", "\xFF\xE0");
    const std::string stored = Unsynchronise(frames);
    // Makes sure that zeros were really inserted, since the checks below would prove nothing on
    // unchanged bytes. The frame sizes were written before the insertion, so they fit only the
    // resynchronised body.
    ASSERT_NE(stored.size(), frames.size());
    const TID3v2 tag = Loaded(Id3v2Tag(stored, 3, 0x80));
    EXPECT_EQ(tag.TitleText, "яя");
    EXPECT_EQ(tag.ArtistText, "ÿÿ");
    EXPECT_EQ(tag.AlbumText, "яа");
    // Both flags: the extended header is part of the unsynchronised body.
    const std::string ext("\0\0\0\x06\0\0\0\0\0\0", 10);
    EXPECT_EQ(Loaded(Id3v2Tag(Unsynchronise(ext + frames), 3, 0xC0)).TitleText, "яя");
}

TEST(ID3v2, LoadFromFile) {
    TempDir dir;
    // One object serves three reads in a row, so that values left over from the first would show
    // up after the second.
    TID3v2 tag;
    const std::string tagged = Id3v2Tag(Id3v2Frame("APIC", std::string(100'000, '\xFF')) +
                                        TextFrame("TIT2", "Песня") + TextFrame("TRCK", "5"));
    EXPECT_TRUE(tag.LoadFromFile(dir.write("a.mp3", tagged + "\xFF\xFB\x90\x00")));
    EXPECT_EQ(tag.TitleText, "Песня");
    EXPECT_EQ(tag.TrackNo, 5);

    EXPECT_FALSE(tag.LoadFromFile(dir.write("short.mp3", std::string("ID3\x03\0\0\0\0\0", 9))));
    EXPECT_FALSE(tag.TagFound);
    EXPECT_EQ(tag.TitleText, "") << "fields are cleared before every read";
    EXPECT_TRUE(tag.LoadFromFile(dir.write("plain.mp3", std::string(10, '\x55'))));
    EXPECT_FALSE(tag.TagFound);
}

// A file is read in chunks, and the frame headers are taken from what the last read holds:
// wherever a header or a kept content falls against a chunk's end, the file reads the same.
TEST(ID3v2, AFileReadsTheSameWhereverItsFramesMeetAChunksEnd) {
    TempDir dir;
    // With filler 990 the title's content covers offsets 1020 to 1030 and so crosses 1024; with
    // 1000 its header does, at 1020 to 1029; with 1004 the header begins exactly there.
    const std::string texts =
        TextFrame("TIT2", "Песня") + TextFrame("TPE1", "Кто") + TextFrame("TRCK", "7");
    // The filler frame's content begins 20 bytes in; the title's header at 20 + filler.
    for (const std::size_t filler : {0, 980, 990, 996, 1000, 1004, 1008, 1014, 1020, 2040, 5000}) {
        // Padding enough that the first read takes a chunk, not the whole tag.
        const std::string frames =
            Id3v2Frame("PRIV", std::string(filler, 'x')) + texts + std::string(8000, '\0');
        TID3v2 tag;
        ASSERT_TRUE(tag.LoadFromFile(dir.write("t.mp3", Id3v2Tag(frames) + "\xFF\xFB\x90")));
        EXPECT_EQ(tag.TitleText, "Песня") << filler;
        EXPECT_EQ(tag.ArtistText, "Кто") << filler;
        EXPECT_EQ(tag.TrackNo, 7) << filler;
    }
}

TEST(ID3v2, AHugeUnsynchronisedTagIsReadOnlyAsFarAsTheCap) {
    // A sparse file of 300 MB whose tag claims 256 MB: the title at its start is found, and the
    // walk stops where the part that was read ends.
    TempDir dir;
    // Neither frame contains a 0xFF, so their stored and plain forms are the same and the second
    // can be appended as it is.
    const std::string path =
        dir.write("huge.mp3", Id3v2Header(0x0FFFFFFF, 3, 0x80) +
                                  Unsynchronise(TextFrame("TIT2", "Big")) + TextFrame("TPE1", "a"));
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // The file has to be longer than the claimed tag, 268,435,455 + 10 bytes; otherwise the size
    // would not fit the file and TagSize would be 0. The added part reads as zeros.
    ASSERT_EQ(::ftruncate(fd, 300 << 20), 0);
    ::close(fd);
    TID3v2 tag;
    EXPECT_TRUE(tag.LoadFromFile(path));
    EXPECT_EQ(tag.TagSize, 0x0FFFFFFF + 10);
    EXPECT_EQ(tag.TitleText, "Big");
    EXPECT_EQ(tag.ArtistText, "a");
}
