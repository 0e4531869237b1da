/*
 * Checks that paths and file URLs turn into each other, and that a track's title, artist and
 * number come from the right tag. The files are a few bytes put together in the tests and written
 * to a temporary folder, with no playable sound in them. The sizes inside the tags must therefore
 * match the text they describe, and change with it.
 */
#include "player/TrackMetadata.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

using testing_support::TempDir;

TEST(TrackMetadata, FileUrlsRoundTripAndOnlyLocalFileUrlsNamePaths) {
    for (const std::string path : {"/music/a b/Кино – 01.mp3", "/x/100%/#?.mp3", "/plain.mp3"}) {
        const std::string url = FileUrl(path);
        EXPECT_TRUE(url.find_first_of(" #?") == std::string::npos) << url;
        EXPECT_EQ(PathOfFileUrl(url), path) << url;
    }
    EXPECT_EQ(FileUrl("/a b"), "file:///a%20b");
    // The host localhost counts as local, and escapes may use lower-case hex digits.
    EXPECT_EQ(PathOfFileUrl("file://localhost/a%2fb"), "/a/b");
    using namespace std::string_literals;
    for (const std::string& url :
         {"http://host/a.mp3"s, "file:relative.mp3"s, "file://other/a.mp3"s, "file:///a%2"s,
          "file:///a%zz"s, "file:///a%00b"s, "file:///a\0b"s, "file://"s})
        EXPECT_EQ(PathOfFileUrl(url), std::nullopt) << url;
}

TEST(TrackMetadata, WithoutTagsTheTitleIsTheFileName) {
    TempDir dir;
    const std::string path = dir.write("Без тегов.mp3", "not even MPEG audio");
    const TrackMetadata track = ReadTrackMetadata(path);
    EXPECT_EQ(track.title, "Без тегов.mp3");
    EXPECT_EQ(track.artist, "");
    EXPECT_EQ(track.lengthMicroseconds, 0);
    EXPECT_EQ(track.url, FileUrl(path));
    // A file that cannot be read still gets its name as the title.
    EXPECT_EQ(ReadTrackMetadata(dir / "missing.mp3").title, "missing.mp3");
}

// The player describes a file by the precedence the album view titles it by: the tag the file
// opens with decides, of every version and format, whatever the collection's rules.
TEST(TrackMetadata, TheTagsAreReadAsTheAlbumViewReadsThem) {
    using namespace std::string_literals;
    // An ID3v2.4 frame: id, four size bytes, two flag bytes, then the text after an encoding byte,
    // 3 for UTF-8. The size counts that byte, so "3/9" gives 4. Only the lowest size byte is
    // filled, and it carries seven bits, so the text must stay under 127 bytes.
    const auto frame24 = [](std::string_view id, std::string_view text) {
        return std::string(id) + "\0\0\0"s + static_cast<char>(text.size() + 1) + "\0\0\3"s +
               std::string(text);
    };
    // The tag's size leaves out its own ten-byte header and also has to stay below 128.
    const auto id3v24 = [](const std::string& frames) {
        return "ID3\4\0\0\0\0\0"s + static_cast<char>(frames.size()) + frames;
    };
    // An ID3v1 tag is exactly the last 128 bytes of a file: 3 + 30 + 30 + 30 + 4 + 28 + 3. The
    // zero before the 5 marks the 5 as a track number.
    const std::string id3v1 = "TAG" + "Old title"s + std::string(21, '\0') + "Old artist"s +
                              std::string(20 + 30 + 4 + 28, '\0') + "\0\5\0"s;
    // Lengths here are little-endian, unlike the FLAC block size in front of them: 11 for
    // "TITLE=Clear", 13 for "TRACKNUMBER=2".
    const std::string flacComments = "\x06\0\0\0vendor\x03\0\0\0"s + "\x0B\0\0\0TITLE=Clear"s +
                                     "\x0B\0\0\0ARTIST=Band"s + "\x0D\0\0\0TRACKNUMBER=2"s;
    struct Case {
        const char* what;
        std::string name, file;
        std::string title, artist;
        int trackNumber;
    } cases[] = {
        {"ID3v2.4", "a.mp3", id3v24(frame24("TIT2", "Love/Hate") + frame24("TRCK", "3/9")),
         "Love/Hate", "", 3},
        {"an ID3v2 tag without a title: the ID3v1 tag is not mixed in", "b.mp3",
         id3v24(frame24("TPE1", "Artist")) + std::string(200, '\0') + id3v1, "b.mp3", "Artist", 0},
        {"ID3v1 alone", "c.mp3", std::string(200, '\0') + id3v1, "Old title", "Old artist", 5},
        {"FLAC", "d.flac", "fLaC\x84\0\0"s + static_cast<char>(flacComments.size()) + flacComments,
         "Clear", "Band", 2},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const TrackMetadata track = ReadTrackMetadata(dir.write(c.name, c.file));
        EXPECT_EQ(track.title, c.title) << c.what;
        EXPECT_EQ(track.artist, c.artist) << c.what;
        EXPECT_EQ(track.trackNumber, c.trackNumber) << c.what;
    }
}

} // namespace
} // namespace orbalon
