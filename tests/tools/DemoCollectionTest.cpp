// The demo collection as the program will meet it: laid once into a temporary folder, then read
// back with the program's own readers, and with TagLib and libmpg123 as outside judges of the
// tags and the audio, and compared with what it is meant to hold.

#include "catalogue/AlbumIndex.h"
#include "catalogue/Cover.h"
#include "catalogue/LyricsFiles.h"
#include "catalogue/LyricsLookup.h"
#include "catalogue/TrackList.h"
#include "metadata/ID3v1.h"
#include "metadata/ID3v2.h"
#include "metadata/MP3Info.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"
#include "tools/make-demo/DemoContent.h"
#include "tools/make-demo/DemoLayout.h"
#include "util/ExtSys.h"
#include "util/Numbers.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <id3v1tag.h>
#include <id3v2tag.h>
#include <map>
#include <memory>
#include <mpegfile.h>
#include <mpg123.h>
#include <set>
#include <textidentificationframe.h>

using namespace orbalon;
using namespace orbalon::demo;
using testing_support::ReadWholeFile;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The bytes of an ID3v2 text frame as stored: TagLib reads encoding byte 0 as Latin-1, which
// gives every byte back unchanged.
std::string RawFrameText(const TagLib::ID3v2::Tag& tag, const char* id) {
    // The first frame of that id counts, and a missing one gives an empty text, which is what an
    // album without a year expects of its year frame.
    const auto& frames = tag.frameListMap()[id];
    return frames.isEmpty() ? std::string() : frames.front()->toString().to8Bit(false);
}

// Reads a track's number and title with the program's own readers, the way the album view does:
// the ID3v2 tag when the file starts with one, else the ID3v1 tag.
std::optional<TrackTag> ReadTrackTag(const std::string& path) {
    // An ID3v2 tag that is found settles the matter even when its title is empty: the ID3v1 tag is
    // not asked to fill gaps. A file with neither gives nothing, and the track list then has to go
    // by the file name.
    TID3v2 id3v2;
    id3v2.LoadFromFile(path);
    if (id3v2.TagFound)
        return TrackTag{id3v2.TrackNo, DecodeText(id3v2.TitleText)};
    Tmp3Tag id3v1;
    id3v1.LoadFromFile(path);
    if (id3v1.TagPresent())
        return TrackTag{id3v1.Track(), DecodeText(id3v1.Title())};
    return std::nullopt;
}

// The defaults are also the answer for a file that could not be opened: no length, no sound and
// not clean.
struct DecodedAudio {
    long rate = 0;
    int channels = 0;
    double seconds = 0;
    double rms = 0;     // of full scale
    bool clean = false; // every frame decoded without error
};

// Decodes the whole file to 16-bit samples, summing their squares on the way, and works out length
// and loudness from the totals at the end.
DecodedAudio Decode(const std::string& path) {
    DecodedAudio audio;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> handle(mpg123_new(nullptr, nullptr),
                                                                    mpg123_delete);
    if (!handle || mpg123_open(handle.get(), path.c_str()) != MPG123_OK)
        return audio;
    int encoding = 0;
    // The file's own rate and channel count are read first and then made the one output format
    // allowed, with 16-bit samples. The buffer is read as shorts below, so any other encoding
    // would turn the sums into nonsense.
    mpg123_getformat(handle.get(), &audio.rate, &audio.channels, &encoding);
    mpg123_format_none(handle.get());
    mpg123_format(handle.get(), audio.rate, audio.channels, MPG123_ENC_SIGNED_16);
    std::vector<short> buffer(16384);
    double sumOfSquares = 0;
    std::size_t samples = 0;
    int result = MPG123_OK;
    // MPG123_NEW_FORMAT announces a format and is no error, so reading goes on after it. The loop
    // ends at MPG123_DONE or at a real error, and the bytes delivered by that last call are still
    // counted.
    while (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
        std::size_t bytes = 0;
        result = mpg123_read(handle.get(), buffer.data(), buffer.size() * sizeof(short), &bytes);
        for (std::size_t i = 0; i < bytes / sizeof(short); ++i)
            sumOfSquares += static_cast<double>(buffer[i]) * buffer[i];
        samples += bytes / sizeof(short);
    }
    mpg123_close(handle.get());
    audio.clean = result == MPG123_DONE;
    if (samples > 0 && audio.channels > 0) {
        // Samples are counted over all channels together: 264600 of them in stereo at 44100 Hz are
        // 264600 / 2 / 44100 = 3 seconds.
        audio.seconds = static_cast<double>(samples) / audio.channels / audio.rate;
        // The root of the mean square, divided by the 16-bit full scale: samples that all stand at
        // 16384 give 0.5.
        audio.rms = std::sqrt(sumOfSquares / static_cast<double>(samples)) / 32768.0;
    }
    return audio;
}

// Every file under the folder with its bytes, by path relative to it.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    // Folders themselves are not recorded, so two snapshots can be equal although one tree has an
    // extra empty folder. The map sorts by path, which makes the comparison independent of the
    // order the disk lists files in.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ReadWholeFile(entry.path());
    return files;
}

// Joining paths with + needs a std::string, which a string_view does not become by itself.
std::string Str(std::string_view text) {
    return std::string(text);
}

// The tests of this suite share one laid demo and must leave it as they found it. A test that
// changes files takes a TempDir of its own, as the DemoLayout test at the end does.
class DemoCollection : public testing::Test {
protected:
    static void SetUpTestSuite() {
        programDir_ = new TempDir;
        LayDemo(programDir_->path());
    }
    // Deleting the TempDir removes the demo from the disk, so no path into it may be used after
    // the suite.
    static void TearDownTestSuite() {
        delete programDir_;
        programDir_ = nullptr;
    }

    static std::string ArtistDir(const DemoArtist& artist) {
        // The / binds tighter than the +, so the TempDir first gives its path with "/mp3/" and the
        // folder's name is appended to that.
        return *programDir_ / "mp3/" + Str(artist.folder);
    }
    static std::string AlbumsDir(const DemoArtist& artist) {
        return ArtistDir(artist) + "/" + Str(kMusicDir);
    }
    // Ends in '/', unlike ArtistDir and AlbumsDir, so callers append a file name directly.
    static std::string AlbumDir(const DemoArtist& artist, const DemoAlbum& album) {
        return AlbumsDir(artist) + "/" + Str(album.folder) + "/";
    }

    // Calls visit(artist, album) for every album of the demo.
    template <typename Visit> static void ForEachAlbum(Visit visit) {
        for (const DemoArtist& artist : DemoArtists())
            for (const DemoAlbum& album : artist.albums) {
                // Names the album in the message of a failure inside visit. A return or a failed
                // ASSERT in visit leaves that one call, and the remaining albums are still
                // visited.
                SCOPED_TRACE(Str(album.folder));
                visit(artist, album);
            }
    }

    // A pointer, so that the folder is made when the suite starts and not while the program's
    // static objects are being set up.
    static TempDir* programDir_;
};

TempDir* DemoCollection::programDir_ = nullptr;

} // namespace

TEST_F(DemoCollection, ArtistsAreFoldersWithCyrillicAndLatinNames) {
    std::set<std::string> folders;
    for (const FolderEntry& entry : ListFolder(*programDir_ / "mp3"))
        if (entry.kind == EntryKind::Folder)
            folders.insert(entry.name);
    std::set<std::string> expected;
    // Judged by the first byte of the name: in UTF-8 a byte from 0x80 up belongs to a character
    // outside ASCII, as in "А", which is D0 90. The cast matters where char is signed, since such
    // a byte would otherwise be negative and pass for Latin.
    bool cyrillic = false, latin = false;
    for (const DemoArtist& artist : DemoArtists()) {
        expected.insert(Str(artist.folder));
        (static_cast<unsigned char>(artist.folder[0]) >= 0x80 ? cyrillic : latin) = true;
    }
    // Compares the whole sets, so a stray folder beside the artists fails as surely as a missing
    // one.
    EXPECT_EQ(folders, expected);
    EXPECT_GE(folders.size(), 4u);
    EXPECT_TRUE(cyrillic && latin);
}

TEST_F(DemoCollection, AlbumIndexGivesEveryAlbumItsYear) {
    bool withQuestionMark = false;
    for (const DemoArtist& artist : DemoArtists()) {
        const AlbumIndex index = BuildAlbumIndex(ArtistDir(artist), kMusicDir);
        std::map<std::string, std::string> years;
        // AlbumFolders and AlbumYears run in parallel, the year at i belonging to the folder at i.
        // Gathering them in a map leaves the order of the index out of this comparison.
        for (std::size_t i = 0; i < index.AlbumFolders.size(); ++i)
            years[index.AlbumFolders[i]] = index.AlbumYears[i];
        std::map<std::string, std::string> expected;
        // An album without a year must still be in the index, with kNoYear in the year's place.
        for (const DemoAlbum& album : artist.albums)
            expected[Str(album.folder)] = album.year.empty() ? Str(kNoYear) : Str(album.year);
        EXPECT_EQ(years, expected) << artist.folder;
        for (const std::string& entry : index.ChooserEntries())
            withQuestionMark |= entry == "С кем ты?";
    }
    EXPECT_TRUE(withQuestionMark) << "the album a folder name cannot spell";
}

TEST_F(DemoCollection, YearListsComeInBothCodes) {
    std::set<bool> utf8;
    for (const DemoArtist& artist : DemoArtists()) {
        if (!artist.yearList)
            continue;
        const std::string bytes = ReadWholeFile(AlbumsDir(artist) + "/albums.txt");
        // A list of plain ASCII would be valid UTF-8 in either code and prove nothing, so each
        // list must hold at least one byte with the high bit set.
        EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; }));
        utf8.insert(IsValidUtf8(bytes));
        EXPECT_EQ(ReadAlbumYearIndex(bytes),
                  Lines(artist.yearList->lines.begin(), artist.yearList->lines.end()));
    }
    // Both values must turn up: at least one list that is valid UTF-8 and one that is not.
    EXPECT_EQ(utf8, (std::set<bool>{false, true}));
}

TEST_F(DemoCollection, EveryAlbumHasACoverAndEachCoverRuleIsUsed) {
    std::set<int> rules;
    ForEachAlbum([&](const DemoArtist& artist, const DemoAlbum& album) {
        const std::string dir = AlbumDir(artist, album);
        const std::optional<std::string> cover = FindCoverFile(FolderListing(dir), album.folder);
        ASSERT_TRUE(cover.has_value());
        // An empty result of ResolvePath compares unequal to the path, so a cover that cannot be
        // resolved fails here too.
        EXPECT_EQ(ResolvePath(*cover), dir + Str(album.cover));
        EXPECT_TRUE(LoadCover(*cover, 100, 100).has_value());
        const std::string name = Str(album.cover);
        // Sorts the cover's name into the first rule that fits: the folder's name with ".jpg",
        // then image.jpg in any case, then exactly "Title.jpg", and 4 for any other name. An album
        // "X" with the cover "IMAGE.jpg" counts under 2. The set below demands that each of the
        // four occurs.
        rules.insert(name == Str(album.folder) + ".jpg"  ? 1
                     : UpperCaseRus(name) == "IMAGE.JPG" ? 2
                     : name == "Title.jpg"               ? 3
                                                         : 4);
    });
    EXPECT_EQ(rules, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(DemoCollection, TrackListsFollowTheTagsAndTheFileNames) {
    bool untagged = false;
    ForEachAlbum([&](const DemoArtist& artist, const DemoAlbum& album) {
        std::vector<DemoTrack> byNumber = album.tracks;
        // The list is expected in the order of the track numbers, not in the order the demo
        // declares its tracks. The sort is stable, so tracks with equal numbers keep their
        // declared order.
        std::stable_sort(byNumber.begin(), byNumber.end(),
                         [](const DemoTrack& a, const DemoTrack& b) { return a.track < b.track; });
        Lines titles;
        for (const DemoTrack& track : byNumber)
            titles.push_back(Str(track.title));
        // ReadTrackTag is handed in as the reader of tags, so the titles compared below have
        // passed through the program's own tag readers and text decoding.
        const TrackList tracks =
            BuildTrackList(FolderListing(AlbumDir(artist, album)), ReadTrackTag);
        EXPECT_EQ(tracks.TrackTitles, titles);
        if (album.tagStyle == TagStyle::Untagged) {
            untagged = true;
            // With no tag to read, number and title can come from the file name alone. The number
            // keeps its text form "01" in TrackNumbers, while the display line shows it as "1.".
            EXPECT_EQ(tracks.DisplayLines(), (Lines{"1.     Intro", "2.     Song"}));
            EXPECT_EQ(tracks.TrackNumbers, (Lines{"01", "02"}));
        }
    });
    EXPECT_TRUE(untagged);
}

TEST_F(DemoCollection, TagsHoldTheirTextsInTheAlbumsCode) {
    std::set<TagStyle> styles;
    std::set<bool> utf8Cyrillic;
    ForEachAlbum([&](const DemoArtist& artist, const DemoAlbum& album) {
        styles.insert(album.tagStyle);
        for (const DemoTrack& track : album.tracks) {
            SCOPED_TRACE(Str(track.file));
            const std::string path = AlbumDir(artist, album) + Str(track.file) + ".mp3";
            // The second argument tells TagLib not to read the audio properties; the audio has a
            // test of its own.
            TagLib::MPEG::File file(path.c_str(), false);
            ASSERT_TRUE(file.isValid());
            EXPECT_EQ(file.hasID3v2Tag(), album.tagStyle == TagStyle::Id3v2AndId3v1);
            EXPECT_EQ(file.hasID3v1Tag(), album.tagStyle != TagStyle::Untagged);
            if (file.hasID3v2Tag()) {
                const TagLib::ID3v2::Tag& tag = *file.ID3v2Tag();
                EXPECT_EQ(tag.header()->majorVersion(), 3u);
                // Kept as the stored bytes, because the check of the code below needs them
                // undecoded.
                const std::string title = RawFrameText(tag, "TIT2");
                EXPECT_EQ(DecodeText(title), track.title);
                EXPECT_EQ(DecodeText(RawFrameText(tag, "TPE1")), artist.folder);
                EXPECT_FALSE(RawFrameText(tag, "TALB").empty());
                // TagLib reads a TYER frame as the TDRC frame of later versions.
                EXPECT_EQ(RawFrameText(tag, "TDRC"), album.year);
                // ID3v2 lets this frame carry the total after a slash, as in "3/12", so its text
                // is not compared whole.
                EXPECT_EQ(LeadingNumber(RawFrameText(tag, "TRCK")), track.track);
                // A title of plain ASCII is valid UTF-8 whatever the album's code, so it would
                // fail the check in a Windows-1251 album and is passed over.
                if (std::any_of(title.begin(), title.end(), [](char c) { return c & 0x80; })) {
                    EXPECT_EQ(IsValidUtf8(title), album.charset == TagCharset::Utf8);
                    utf8Cyrillic.insert(IsValidUtf8(title));
                }
            }
            if (file.hasID3v1Tag()) {
                // An ID3v1 title has room for 30 bytes and is compared with the full title here,
                // so a demo title must fit into them: 30 letters in Windows-1251, but 15 Cyrillic
                // ones in UTF-8.
                EXPECT_EQ(DecodeText(file.ID3v1Tag()->title().to8Bit(false)), track.title);
                EXPECT_EQ(file.ID3v1Tag()->track(), static_cast<unsigned>(track.track));
            }
        }
    });
    // The sets were filled across the whole demo, so these two checks fail when a tag style or a
    // text code drops out of its content, even if each album is right in itself.
    EXPECT_EQ(styles.size(), 3u) << "untagged, ID3v1 only, and both tags";
    EXPECT_EQ(utf8Cyrillic, (std::set<bool>{false, true})) << "Windows-1251 and UTF-8 tags";
}

TEST_F(DemoCollection, TracksAreShortAudibleMp3) {
    ForEachAlbum([&](const DemoArtist& artist, const DemoAlbum& album) {
        for (const DemoTrack& track : album.tracks) {
            SCOPED_TRACE(Str(track.file));
            const std::string path = AlbumDir(artist, album) + Str(track.file) + ".mp3";
            const DecodedAudio audio = Decode(path);
            EXPECT_TRUE(audio.clean);
            EXPECT_EQ(audio.rate, 44100);
            EXPECT_EQ(audio.channels, album.stereo ? 2 : 1);
            // The length comes from the samples actually decoded, not from a header, so a
            // truncated file shows up here.
            EXPECT_GE(audio.seconds, 3.0);
            EXPECT_LE(audio.seconds, 8.5);
            // 0.02 of full scale is a mean level of about 655 out of 32768.
            EXPECT_GT(audio.rms, 0.02) << "too quiet to hear";
            TMP3Info header;
            header.Filename = path;
            // Get returns true when it fails. The ASSERT then leaves the visit, and the album's
            // remaining tracks go unchecked.
            ASSERT_FALSE(header.Get()) << "no frame header found";
            EXPECT_EQ(header.MPEGver, 1);
            EXPECT_EQ(header.Layer, 3);
            EXPECT_EQ(header.Frequency, 44100);
            EXPECT_EQ(header.BitRate, album.kilobitsPerSecond);
            EXPECT_GE(album.kilobitsPerSecond, 64);
            EXPECT_LE(album.kilobitsPerSecond, 128);
        }
    });
}

TEST_F(DemoCollection, LyricsAreFoundWhereEachTrackKeepsThem) {
    const LyricsCollection texts = LyricsCollection::LoadFromFile(*programDir_ / "texts.dat");
    // One invalid sequence anywhere is enough to show that the file is not UTF-8.
    EXPECT_FALSE(IsValidUtf8(ReadWholeFile(*programDir_ / "texts.dat"))) << "Windows-1251";
    std::map<LyricsSource, int> sources;
    ForEachAlbum([&](const DemoArtist& artist, const DemoAlbum& album) {
        const std::string dir = AlbumDir(artist, album);
        const TrackList tracks = BuildTrackList(FolderListing(dir), ReadTrackTag);
        const Lines display = tracks.DisplayLines();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            SCOPED_TRACE(tracks.TrackFiles[i]);
            // The track list is in its own order, so its entry i need not be the demo's track i;
            // the file name leads back to the declared track.
            const auto track =
                std::find_if(album.tracks.begin(), album.tracks.end(),
                             [&](const DemoTrack& t) { return t.file == tracks.TrackFiles[i]; });
            ASSERT_NE(track, album.tracks.end());
            ++sources[track->lyricsSource];
            const Lines expected = SplitLines(track->lyrics);
            // The candidates are built from the file name and from the number as text, which is
            // why TrackNumbers is passed and not the display line.
            const auto fromFile = LoadLyricsFile(
                LyricsFileCandidates(dir, kTextsDir, tracks.TrackFiles[i], tracks.TrackNumbers[i]));
            const bool inFile = track->lyricsSource == LyricsSource::FileByName ||
                                track->lyricsSource == LyricsSource::FileByNumber;
            ASSERT_EQ(fromFile.has_value(), inFile);
            if (inFile) {
                EXPECT_EQ(*fromFile, expected);
                // A text found in a file may have come by either name. A file named after the
                // track must exist for FileByName and must be absent for FileByNumber, so that the
                // text there can only have come by number.
                const std::string byName =
                    dir + Str(kTextsDir) + "/" + tracks.TrackFiles[i] + ".txt";
                EXPECT_EQ(FileExists(byName), track->lyricsSource == LyricsSource::FileByName);
                continue;
            }
            // Reached by tracks without a text file. The collection is asked with the line as
            // displayed, number included, and a track meant to have no lyrics must find no match
            // and get no lines.
            const LyricsMatch match = texts.LookupLyrics(display[i]);
            EXPECT_EQ(match.matched, track->lyricsSource == LyricsSource::TextsDat);
            EXPECT_EQ(match.lines, match.matched ? expected : Lines{});
        }
    });
    // A source that no track used reads as 0 from the map and fails, so the demo must keep a track
    // of each kind.
    for (const LyricsSource source : {LyricsSource::None, LyricsSource::FileByName,
                                      LyricsSource::FileByNumber, LyricsSource::TextsDat})
        EXPECT_GT(sources[source], 0) << static_cast<int>(source);
}

TEST_F(DemoCollection, PlaylistNamesEveryTrackOfItsAlbum) {
    int playlists = 0;
    ForEachAlbum([&](const DemoArtist& artist, const DemoAlbum& album) {
        const std::string dir = AlbumDir(artist, album);
        // Checked both ways: an album not meant to have a playlist must not have the file.
        EXPECT_EQ(FileExists(dir + "playlist.m3u"), album.playlist);
        if (!album.playlist)
            return;
        ++playlists;
        std::set<std::string> named;
        // Empty lines and those starting with '#', the comments of the M3U format, name no track
        // and are skipped.
        for (std::string line : SplitLines(DecodeText(ReadWholeFile(dir + "playlist.m3u")))) {
            if (line.empty() || line[0] == '#')
                continue;
            EXPECT_NE(line.find('\\'), std::string::npos) << "written as on Windows";
            // The entries are relative to the album's folder; with '/' in place of '\\' they can
            // be appended to dir and looked up here.
            std::replace(line.begin(), line.end(), '\\', '/');
            const std::optional<std::string> resolved = ResolvePath(dir + line);
            ASSERT_TRUE(resolved.has_value()) << line;
            // The stem drops the folders and the last extension, which is the form DemoTrack keeps
            // its file names in: "01 - Intro.mp3" becomes "01 - Intro".
            named.insert(fs::path(*resolved).stem().string());
        }
        std::set<std::string> files;
        for (const DemoTrack& track : album.tracks)
            files.insert(Str(track.file));
        // Sets are compared, so neither the order of the playlist nor a repeated entry is tested.
        EXPECT_EQ(named, files);
    });
    EXPECT_GT(playlists, 0);
}

TEST_F(DemoCollection, MediaFoldersHoldAFileOrTwo) {
    int withMedia = 0;
    for (const DemoArtist& artist : DemoArtists()) {
        const std::string dir = ArtistDir(artist);
        // An artist declared without media folders must show no media buttons, so the check holds
        // in both directions.
        EXPECT_EQ(MediaButtonsVisible(dir, kVideoDir, kImagesDir, kOthersDir), artist.mediaFolders)
            << artist.folder;
        if (!artist.mediaFolders)
            continue;
        ++withMedia;
        // Each of the three folders must hold something, whichever of them the buttons depend on.
        for (const std::string_view media : {kImagesDir, kVideoDir, kOthersDir})
            EXPECT_FALSE(ListFolder(dir + "/" + Str(media)).empty()) << media;
    }
    EXPECT_GT(withMedia, 0);
}

TEST_F(DemoCollection, ConfigNamesTheDemosFolders) {
    const std::string config = DecodeText(ReadWholeFile(*programDir_ / "config.ini"));
    // Looks for each text anywhere in the decoded file; that the keys stand under their section is
    // not tested.
    for (const std::string_view line : {"[Directories]", "MAIN=mp3", "MUSIC=Альбомы"})
        EXPECT_NE(config.find(line), std::string::npos) << line;
}

TEST(DemoLayout, LayingAgainReplacesTheEarlierDemoWithTheSameFiles) {
    // A folder of its own, since this test alters what was laid.
    TempDir programDir;
    LayDemo(programDir.path());
    const auto first = Snapshot(programDir.path());
    // A file of an artist the demo does not have, which must vanish, and an edited file of the
    // demo, which must get its contents back.
    programDir.write("mp3/Старый исполнитель/Альбомы/Старый альбом/01 - Old.mp3", "stale");
    programDir.write("texts.dat", "edited");

    LayDemo(programDir.path());
    // Equal paths and bytes also show that laying gives the same result each time: a time stamp or
    // a random value in any file would break this.
    EXPECT_EQ(Snapshot(programDir.path()), first);

    std::size_t bytes = 0;
    for (const auto& [path, contents] : first)
        bytes += contents.size();
    // 20u << 20 is 20 MiB, 20971520 bytes, counted over file contents alone.
    EXPECT_LT(bytes, 20u << 20) << "the demo stays small";
}
