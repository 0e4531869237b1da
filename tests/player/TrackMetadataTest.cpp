#include "player/TrackMetadata.h"

#include "EncodedFixture.h"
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
    EXPECT_EQ(ReadTrackMetadata(dir / "missing.mp3").title, "missing.mp3");
}

TEST(TrackMetadata, EveryFormatPlayedGivesItsLength) {
    using player_fixtures::Encoding;
    TempDir dir;
    for (const auto& [encoding, name] :
         {std::pair{Encoding::Flac, "a.flac"}, std::pair{Encoding::Vorbis, "a.ogg"},
          std::pair{Encoding::Opus, "a.opus"}}) {
        SCOPED_TRACE(name);
        const auto file = player_fixtures::EncodeSine(encoding, {.seconds = 1.5, .rate = 48000},
                                                      dir.path(), name);
        if (file.path.empty())
            GTEST_SKIP() << file.skipped;
        EXPECT_EQ(ReadTrackMetadata(file.path).lengthMicroseconds, 1'500'000);
    }
}

} // namespace
} // namespace orbalon
