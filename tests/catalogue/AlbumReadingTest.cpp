// The album view's reading, tags in parallel and the cover alongside, against the reading it
// replaced, for every album the catalogue's tests and the demo collection have (the hostile
// collection's are compared in tests/hostile), and with a file that vanishes midway.

#include "AlbumComparison.h"
#include "JpegFixture.h"
#include "Mp3Builder.h"
#include "support/TempDir.h"
#include "tools/make-demo/DemoLayout.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <sys/stat.h>

using namespace orbalon;
using namespace metadata_fixtures;
using namespace album_comparison;
using testing_support::TempDir;

namespace {

std::string Audio() {
    std::string frame = Mpeg1Layer3Header();
    // Zero bytes fill the header up to 417, so the three frames make 1251 bytes.
    frame.resize(417, '\0');
    return frame + frame + frame;
}

std::string V23(std::string_view title, std::string_view track) {
    // The tag stands in front of the audio. The track number is passed as text, which allows
    // values such as "7/12".
    return Id3v2Tag(TextFrame("TIT2", title) + TextFrame("TRCK", track)) + Audio();
}

std::string V1(std::string_view title, std::uint8_t track) {
    // An ID3v1 block is the last thing in a file, so it goes behind the audio.
    return Audio() + Id3v1Block({.title = std::string(title), .byte126 = track});
}

const std::string& SmallCover() {
    // Built once, on the first call, and then shared by reference. The colour depends on both x
    // and y, so pixels that are shifted or swapped show up in a comparison; x wraps at 256, so
    // column 299 has red 43.
    static const std::string jpeg = catalogue_fixtures::MakeJpeg(300, 200, [](int x, int y) {
        return catalogue_fixtures::Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)};
    });
    return jpeg;
}

// The kinds of album the catalogue's tests build, side by side in one collection: the tag kinds
// and their precedence, the file-name rules, equal and odd numbers, Windows-1251 names, hidden
// and non-MP3 entries, each cover rule and broken covers, lyrics by name and by number.
void LayTestAlbums(const TempDir& program) {
    const std::string a = "mp3/Ария/" + kMusicDir + "/";
    const std::string mixed = a + "1985 - С кем ты/";
    program.write(mixed + "01 - Intro.mp3", "");
    program.write(mixed + "02 - Весна.mp3", V23("Весна (тег)", "2"));
    program.write(mixed + "03 - Без слов.mp3", V1("Без слов v1", 3));
    // Both tags in one file: the title must come from ID3v2, as in ReadWithTwoOpens.
    program.write(mixed + "04 - Both.mp3", V23("From v2", "4") + Id3v1Block({.title = "From v1"}));
    program.write(mixed + "05 - v24.mp3",
                  Id3v2Tag(TextFrame("TIT2", "four"), 4) + Audio() + Id3v1Block({.title = "x"}));
    program.write(mixed + "A-ha - Take.mp3", V23("", "1"));
    program.write(mixed + "0-Zero.mp3", "");
    program.write(mixed + "5-Song.mp3", V23("Дубль", "5"));
    program.write(mixed + "12 -.mp3", V1("", 0));
    program.write(mixed + "\xCF\xE5\xF1\xED\xFF.mp3", V1("\xCF\xE5\xF1\xED\xFF", 9));
    program.write(mixed + "UPPER.MP3", V23("Upper", "7/12"));
    // The header is built for 5000 bytes but only four follow, so the tag ends in the middle.
    program.write(mixed + "cut.mp3", Id3v2Header(5000) + "TIT2");
    program.write(mixed + ".hidden.mp3", V23("Hidden", "1"));
    program.write(mixed + "notes.txt", "not a track");
    program.mkdir(mixed + "folder.mp3");
    program.write(mixed + "1985 - С кем ты.jpg", SmallCover());
    program.write(mixed + "image.jpg", "not a picture");
    program.write(mixed + kTextsDir + "/01 - Intro.txt", "Первая\r\nвторая");
    // Named by the number alone, for the track "03 - Без слов" whose tag carries number 3.
    program.write(mixed + kTextsDir + "/3", "by number");

    // The file names use the numbers 0 to 12 over and over, and the tags disagree with them: track
    // 14 becomes "1-14.mp3" with the title "v2 14" and number 40 - 14 = 26. Numbers also repeat
    // between the tag kinds, as tracks 1 and 39 both carry 39. Track 40 gets the number 0.
    for (int track = 1; track <= 40; ++track)
        program.write(
            a + "Long/" + std::to_string(track % 13) + "-" + std::to_string(track) + ".mp3",
            track % 3 == 0 ? V1("v1 " + std::to_string(track), std::uint8_t(track))
                           : V23("v2 " + std::to_string(track), std::to_string(40 - track)));
    program.write(a + "Long/Title.jpg", SmallCover());
    program.write(a + "Broken cover/01 - A.mp3", V23("A", "1"));
    program.write(a + "Broken cover/any.jpg", SmallCover().substr(0, 600));
    // This album and the next have no tracks, so their lyrics must be absent in both modes.
    program.mkdir(a + "Empty");
    program.write(a + "Only a cover/image.jpg", SmallCover());
}

TEST(AlbumReading, EveryAlbumOfTheTestsReadsAsSerially) {
    TempDir program;
    LayTestAlbums(program);
    // The five are the mixed album, "Long", "Broken cover", "Empty" and "Only a cover". A new
    // album in LayTestAlbums changes this number.
    EXPECT_EQ(ExpectEveryAlbumAsSerial(program / "mp3"), 5);
}

TEST(AlbumReading, EveryAlbumOfTheDemoReadsAsSerially) {
    TempDir program;
    demo::LayDemo(program.path());
    EXPECT_GT(ExpectEveryAlbumAsSerial(program / "mp3"), 3);
}

// A reading in which the track file vanishes between the listing and its own read.
TrackTagReader VanishingBeforeItsRead(const std::string& victim) {
    // The name is captured by value, as the returned reader outlives the parameter. The listing is
    // done by the time a track is read, so removing the file here makes its own open fail and
    // leaves the list of names as it was.
    return [victim](const std::string& path) {
        if (path == victim)
            std::filesystem::remove(path);
        return ReadTrackTag(path);
    };
}

TEST(AlbumReading, AFileThatFailsToOpenMidwayChangesOnlyItsOwnTrack) {
    const auto layAlbum = [](const TempDir& dir) {
        for (int track = 1; track <= 30; ++track)
            dir.write("Album/" + std::to_string(track) + " - Name.mp3",
                      V23("Title " + std::to_string(track), std::to_string(31 - track)));
        return dir / "Album/";
    };
    for (const TagReading reading : {TagReading::Parallel, TagReading::OneByOne}) {
        // Each side gets its own copy of the album, since both readings delete track 15 on the
        // way.
        TempDir before, during;
        const std::string serialDir = layAlbum(before), albumDir = layAlbum(during);
        const SerialView serial = ReadSerially(serialDir, "Album", [&](const std::string& path) {
            if (path == serialDir + "15 - Name.mp3")
                std::filesystem::remove(path);
            return ReadWithTwoOpens(path);
        });
        const AlbumReading view =
            Read(albumDir, "Album", reading, VanishingBeforeItsRead(albumDir + "15 - Name.mp3"));
        // The two albums lie in different folders, which does not matter here: the lists hold file
        // names, not paths.
        ExpectSameView(view, serial, albumDir);
        // Track 15 keeps what its file name gives; every other track its tag.
        ASSERT_EQ(view.tracks.size(), 30u);
        for (std::size_t i = 0; i < view.tracks.size(); ++i) {
            const std::string& file = view.tracks.TrackFiles[i];
            // The text before the first blank, so "15 - Name" gives "15".
            const std::string number = file.substr(0, file.find(' '));
            EXPECT_EQ(view.tracks.TrackTitles[i], number == "15" ? "Name" : "Title " + number);
        }
    }
}

TEST(AlbumReading, AnAlbumWithoutTracksListsNoLyricsFolder) {
    TempDir dir;
    dir.write("Album/image.jpg", SmallCover());
    const AlbumReading view = Read(dir / "Album/", "Album", TagReading::Parallel);
    EXPECT_EQ(view.tracks.size(), 0u);
    // The cover does not depend on there being tracks.
    EXPECT_TRUE(view.cover.has_value());
    EXPECT_FALSE(view.lyrics.has_value());
}

} // namespace

namespace {

// Links carry no type in a listing, as every entry of many shares: the album read settles those
// named like tracks by their own open and looks at the others as before.
void LayLinkedAlbum(const TempDir& dir) {
    dir.write("store/tagged", V23("Tagged", "4"));
    dir.write("store/untagged", Audio());
    dir.mkdir("store/folder");
    // No test writes to this pipe. A plain blocking open for reading waits for a writer, so a
    // reader that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((dir / "store/pipe").c_str(), 0600), 0);
    const auto link = [&](const char* target, const char* name) {
        std::filesystem::create_symlink(dir / target, dir / ("Album/" + std::string(name)));
    };
    // This write also creates the Album folder, which the links below need to exist already.
    dir.write("Album/02 - Plain.mp3", V23("Plain", "2"));
    link("store/tagged", "01 - Tagged link.mp3");
    link("store/untagged", "03 - Untagged link.mp3");
    link("store/folder", "04 - Folder link.mp3");
    link("store/pipe", "05 - Pipe link.mp3");
    // "store/gone" is never made, so this link leads nowhere.
    link("store/gone", "06 - Dangling.mp3");
    // The link points at itself, so following it ends in an error and not in a file.
    link("Album/07 - Loop.mp3", "07 - Loop.mp3");
    // The lyrics folder is a link too and has to be followed.
    link("store/folder", "Тексты");
}

} // namespace

TEST(AlbumReading, EntriesNamedLikeTracksAreSettledByTheirOwnRead) {
    TempDir dir;
    LayLinkedAlbum(dir);
    const std::string albumDir = dir / "Album/";
    const SerialView serial = ReadSerially(albumDir, "Album", ReadWithTwoOpens);
    // Only links that end in a regular file remain as tracks. The folder, the pipe, the dangling
    // link and the loop drop out, while the untagged file stays.
    EXPECT_EQ(serial.tracks.TrackFiles,
              (std::vector<std::string>{"01 - Tagged link", "02 - Plain", "03 - Untagged link"}));
    for (const TagReading reading : {TagReading::Parallel, TagReading::OneByOne}) {
        // In the parallel mode the reader may be called from several threads at once, so the set
        // needs a lock.
        std::mutex mutex;
        std::set<std::string> read;
        const AlbumReading view = Read(albumDir, "Album", reading, [&](const std::string& path) {
            const std::lock_guard lock(mutex);
            read.insert(path.substr(albumDir.size()));
            return ReadTrackTag(path);
        });
        ExpectSameView(view, serial, albumDir);
        // No look before the read: the folder and the pipe were handed to the reader too.
        EXPECT_TRUE(read.contains("04 - Folder link.mp3"));
        EXPECT_TRUE(read.contains("05 - Pipe link.mp3"));
    }
}

TEST(AlbumReading, AnAlbumWhoseTrackNamesAreNoFilesListsNoLyricsFolder) {
    TempDir dir;
    dir.mkdir("store/folder");
    dir.mkdir("Album");
    // The only entry has a track's name but leads to a folder. It is a candidate until its read
    // fails, so whether the album has tracks is known only after the reads.
    std::filesystem::create_symlink(dir / "store/folder", dir / "Album/01 - Folder.mp3");
    for (const TagReading reading : {TagReading::Parallel, TagReading::OneByOne}) {
        const AlbumReading view = Read(dir / "Album/", "Album", reading);
        EXPECT_EQ(view.tracks.size(), 0u);
        EXPECT_FALSE(view.lyrics.has_value());
    }
}

TEST(AlbumReading, DesktopRulesReadEveryFormatByItsOwnPath) {
    TempDir dir;
    // The empty FLAC and Ogg files have no tags to offer, so the titles "Two" and "Three" come
    // from the file names.
    dir.write("Album/02 - Two.flac", "");
    dir.write("Album/01 - One.MP3", V23("One", "1"));
    dir.write("Album/03 - Three.ogg", "");
    const std::string albumDir = dir / "Album/";
    AlbumRequest request{albumDir, "Album", kTextsDir, 10, 10};
    request.rules = CollectionRules::Desktop;
    const AlbumReading view = ReadAlbum(request);
    EXPECT_EQ(view.tracks.TrackFiles,
              (std::vector<std::string>{"01 - One", "02 - Two", "03 - Three"}));
    // The extensions keep the letter case they have on disk, as ".MP3" shows.
    EXPECT_EQ(view.tracks.TrackExtensions, (std::vector<std::string>{".MP3", ".flac", ".ogg"}));
    EXPECT_EQ(view.tracks.TrackTitles, (std::vector<std::string>{"One", "Two", "Three"}));
    // No texts folder was laid here. The lyrics are present because the album has tracks, not
    // because it has texts.
    EXPECT_TRUE(view.lyrics.has_value());
}

TEST(AlbumReading, TheEmbeddedCoverIsAskedOfTheFirstTrackOnlyWithoutAPicture) {
    struct Case {
        const char* what;
        CollectionRules rules;
        bool pictureFile;
        std::vector<std::string> asked; // below the album folder
        bool cover;
    } cases[] = {
        {"desktop, no picture", CollectionRules::Desktop, false, {"01 - A.MP3"}, true},
        {"desktop, a picture file", CollectionRules::Desktop, true, {}, true},
        {"classic, no picture", CollectionRules::Classic, false, {}, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // The second track is written first, so the order of creation cannot pass for the track
        // order.
        dir.write("Album/02 - B.flac", "");
        dir.write("Album/01 - A.MP3", "");
        if (c.pictureFile)
            dir.write("Album/cover.jpg", SmallCover());
        const std::string albumDir = dir / "Album/";
        std::vector<std::string> asked;
        AlbumRequest request{albumDir, "Album", kTextsDir, 30, 20, c.rules};
        request.embeddedCover = [&](const std::string& path) {
            asked.push_back(path.substr(albumDir.size()));
            const std::string& jpeg = SmallCover();
            // Built in place from the two iterators, which copies the characters of the string
            // into a vector of bytes.
            return std::optional<std::vector<std::uint8_t>>(std::in_place, jpeg.begin(),
                                                            jpeg.end());
        };
        const AlbumReading view = ReadAlbum(request);
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(view.cover.has_value(), c.cover) << c.what;
        // coverFile is set only by a picture in the folder; a cover taken from a track leaves it
        // empty.
        EXPECT_EQ(view.coverFile.has_value(), c.pictureFile) << c.what;
        ASSERT_TRUE(view.album.has_value());
        EXPECT_EQ(view.album->folder(), albumDir);
    }
}

// The reader's caller decides where the reads run: every track's tag read is one of the batch
// handed to the runner (here all on the calling thread, in order), the cover's read the first of
// it, and the album reads as it does on threads of its own.
TEST(AlbumReading, EveryTrackReadGoesThroughTheRunnerItIsGiven) {
    TempDir dir;
    for (int track = 1; track <= 20; ++track)
        dir.write("Album/" + std::to_string(track) + " - Name.mp3",
                  V23("Title " + std::to_string(track), std::to_string(track)));
    dir.write("Album/cover.jpg", SmallCover());
    const std::string albumDir = dir / "Album/";
    std::vector<std::size_t> batches;
    // A plain bool is enough, since this runner does all its work on the calling thread.
    bool inBatch = false;
    std::vector<std::string> readOutside;
    // The runner calls work once for each index from 0 to count - 1 and returns when all are done.
    const BatchRunner recording = [&](std::size_t count,
                                      const std::function<void(std::size_t)>& work) {
        batches.push_back(count);
        inBatch = true;
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        inBatch = false;
    };
    const TrackTagReader readTag = [&](const std::string& path) {
        if (!inBatch)
            readOutside.push_back(path);
        return ReadTrackTag(path);
    };
    const AlbumRequest request{albumDir, "Album", kTextsDir, 30, 20};
    const AlbumReading view = ReadAlbum(request, recording, readTag);
    // 20 tracks and one cover make 21, and the single entry shows that the runner was called once.
    EXPECT_EQ(batches, std::vector<std::size_t>{21}) << "one batch: the tracks and the cover";
    EXPECT_EQ(readOutside, std::vector<std::string>{});
    EXPECT_TRUE(view.cover.has_value());
    // The same request read on threads of its own gives the lines and the cover file to compare
    // with.
    const AlbumReading own = ReadAlbum(request, TagReading::Parallel);
    EXPECT_EQ(view.lines, own.lines);
    EXPECT_EQ(view.coverFile, own.coverFile);
}
