/*
 * Checks how an album folder becomes a track list: which entries count as tracks, how number and
 * title are settled from listing position, tag and file name, and how the list is sorted and
 * shown. Many tests write files into a temporary folder and pass its listing to BuildTrackList
 * with a tag reader that looks names up in a map, so no tag bytes are needed. Others call the name
 * rule, the sort or the line format directly.
 */
#include "catalogue/TrackList.h"

#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace orbalon;
using testing_support::TempDir;

namespace {

using Names = std::vector<std::string>;

// Tags by file name (without folder); files not named have none.
TrackTagReader FakeTags(std::map<std::string, TrackTag> tags) {
    // The map moves into the returned lambda, so the reader does not depend on this call's
    // argument. A path without "/" is looked up whole: npos + 1 wraps to 0.
    return [tags = std::move(tags)](const std::string& path) -> std::optional<TrackTag> {
        const auto found = tags.find(path.substr(path.rfind('/') + 1));
        if (found == tags.end())
            return std::nullopt;
        return found->second;
    };
}

// Makes the folder first, so it exists even when files is empty. The files have no content:
// numbers and titles can come only from tags, names and listing positions.
TrackList AlbumOf(const TempDir& dir, const Names& files,
                  std::map<std::string, TrackTag> tags = {}) {
    dir.mkdir("Album");
    for (const auto& f : files)
        dir.write("Album/" + f, "");
    return BuildTrackList(FolderListing(dir / "Album/"), FakeTags(std::move(tags)));
}

// Passes no tags, so names and positions alone decide the numbers under the desktop rules.
TrackList AlbumOfDesktop(const TempDir& dir, const Names& files) {
    for (const auto& f : files)
        dir.write("Album/" + f, "");
    return BuildTrackList(FolderListing(dir / "Album/"), FakeTags({}), CollectionRules::Desktop);
}

Names NamesOf(const std::vector<TrackFile>& files) {
    Names names;
    for (const auto& file : files)
        names.push_back(file.name);
    return names;
}

} // namespace

// A number in the name wins over the one given before, while a title given before wins over the
// name's: "03 - Other" with 7 and "Tagged" ends as "03" and "Tagged". A name without a hyphen
// keeps its given number; one whose part before the first hyphen is not number-like gets "0".
// "1234-Song" yields its number yet keeps the full name as title, while "123-Song" is split.
TEST(TrackList, FileNameRule) {
    struct Case {
        const char* name;
        const char* numberBefore; // from the listing position or a tag
        const char* titleBefore;  // from a tag
        const char* number;
        const char* title;
    } cases[] = {
        {"01 - Intro", "1", "", "01", "Intro"},
        {"Intro", "3", "", "3", "Intro"},
        {"Song - Live", "1", "", "0", "Song - Live"},
        {"A-ha - Take", "1", "", "0", "A-ha - Take"},
        {"5-Song", "1", "", "5", "Song"},
        {"0-Song", "2", "", "0", "Song"},
        {"03 - Other", "7", "Tagged", "03", "Tagged"},
        {"Song - Live", "7", "Tagged", "0", "Tagged"},
        {"Intro", "7", "Tagged", "7", "Tagged"},
        {"1a - Song", "1", "", "1a", "Song"},
        {"123-Song", "1", "", "123", "Song"},
        {"1234-Song", "1", "", "1234", "1234-Song"},
        {"02 -", "1", "", "02", ""},
        {"07 - Песня - ремикс", "1", "", "07", "Песня - ремикс"},
        {"Ёж-Ёлка", "1", "", "0", "Ёж-Ёлка"},
    };
    for (const auto& c : cases) {
        // ApplyFileNameRule changes both strings in place, so each case starts from fresh copies.
        std::string number = c.numberBefore, title = c.titleBefore;
        ApplyFileNameRule(c.name, number, title);
        EXPECT_EQ(number, c.number) << c.name;
        EXPECT_EQ(title, c.title) << c.name;
    }
}

TEST(TrackList, UntaggedAlbum) {
    TempDir dir;
    const TrackList tracks = AlbumOf(dir, {"01 - Intro.mp3", "02 - Song.mp3"});
    EXPECT_EQ(tracks.TrackFiles, (Names{"01 - Intro", "02 - Song"}));
    EXPECT_EQ(tracks.TrackNumbers, (Names{"01", "02"}));
    EXPECT_EQ(tracks.TrackTitles, (Names{"Intro", "Song"}));
    // The lines count positions and do not show the track numbers: "1." here, not "01".
    EXPECT_EQ(tracks.DisplayLines(), (Names{"1.     Intro", "2.     Song"}));
}

TEST(TrackList, ScanTakesPlainMp3FilesInListingOrder) {
    TempDir dir;
    // Each decoy fails for its own reason: a folder, a hidden name, another extension, ".mp3" only
    // in the middle. "b.MP3" must pass, so the extension's case is ignored.
    dir.mkdir("Album/Folder.mp3");
    dir.write("Album/.hidden.mp3", "");
    dir.write("Album/cover.jpg", "");
    dir.write("Album/notes.mp3.txt", "");
    dir.write("Album/b.MP3", "");
    dir.write("Album/A.mp3", "");
    dir.write("Album/Песня.mp3", "");
    EXPECT_EQ(NamesOf(ScanTrackFiles(FolderListing(dir / "Album/"))), (Names{"A", "b", "Песня"}));
    // A folder that does not exist gives an empty result instead of an error.
    EXPECT_TRUE(ScanTrackFiles(FolderListing(dir / "missing/")).empty());
}

TEST(TrackList, TagsAndNamesTogether) {
    TempDir dir;
    const TrackList tracks =
        AlbumOf(dir, {"03 - Other.mp3", "Intro.mp3", "Outro.mp3", "Song - Live.mp3"},
                {{"03 - Other.mp3", {7, "Tagged title"}},
                 {"Intro.mp3", {0, ""}}, // a tag without number and title: position and name
                 {"Outro.mp3", {9, "Finale"}}});
    // Listing positions 1-4; numbers 03, 2, 9 and 0 (the non-number-like name).
    EXPECT_EQ(tracks.TrackFiles, (Names{"Song - Live", "Intro", "03 - Other", "Outro"}));
    EXPECT_EQ(tracks.TrackNumbers, (Names{"0", "2", "03", "9"}));
    EXPECT_EQ(tracks.TrackTitles, (Names{"Song - Live", "Intro", "Tagged title", "Finale"}));
}

TEST(TrackList, ReaderGetsTheTrackPath) {
    TempDir dir;
    Names seen;
    dir.write("Album/Song.MP3", "");
    BuildTrackList(FolderListing(dir / "Album/"), [&seen](const std::string& path) {
        seen.push_back(path);
        return std::nullopt;
    });
    // Without a rules argument the path is the track's name plus a lower-case ".mp3"; the desktop
    // rules keep the extension as it is on disk.
    EXPECT_EQ(seen, (Names{dir / "Album/Song.mp3"}));
}

TEST(TrackList, SortIsStableAndTakesOddNumbers) {
    TrackList tracks;
    tracks.TrackFiles = {"a", "b", "c", "d", "e", "f"};
    tracks.TrackNumbers = {"2", "1a", "02", "x", "1", "$3"};
    // Titles equal the file names, so the check below shows that both lists moved together.
    // TrackExtensions stays empty, and the sort has to accept that.
    tracks.TrackTitles = tracks.TrackFiles;
    tracks.SortTracks();
    // "x" has no number (0); "1a" sorts as 1 and keeps its place before "1"; "$3" is hex 3.
    EXPECT_EQ(tracks.TrackFiles, (Names{"d", "b", "e", "a", "c", "f"}));
    EXPECT_EQ(tracks.TrackTitles, tracks.TrackFiles);
    // "2" and "02" are equal in value and keep their order; neither text is rewritten.
    EXPECT_EQ(tracks.TrackNumbers, (Names{"x", "1a", "1", "2", "02", "$3"}));
}

TEST(TrackList, DisplayLinesFromTheTenthOnHaveThreeBlanks) {
    struct Case {
        std::size_t position;
        const char* line;
    } cases[] = {{0, "1.     T"}, {8, "9.     T"}, {9, "10.   T"}, {254, "255.   T"}};
    for (const auto& c : cases)
        EXPECT_EQ(TrackDisplayLine(c.position, "T"), c.line);
}

TEST(TrackList, EveryMp3FileIsListed) {
    TempDir dir;
    Names files;
    // The names are unpadded, so only a sort by value ends with "300"; sorted as text, "99" would
    // be last.
    for (int i = 1; i <= 300; ++i)
        files.push_back(std::to_string(i) + "-T.mp3");
    const TrackList tracks = AlbumOf(dir, files);
    ASSERT_EQ(tracks.size(), 300u);
    EXPECT_EQ(tracks.TrackNumbers.front(), "1");
    EXPECT_EQ(tracks.TrackNumbers.back(), "300");
}

TEST(TrackList, EmptyAlbum) {
    TempDir dir;
    EXPECT_EQ(AlbumOf(dir, {"cover.jpg"}).size(), 0u);
}

TEST(TrackList, NamesCopiedFromWindowsShowDecodedAndKeepTheirBytes) {
    TempDir dir;
    // "02 - Песня" in Windows-1251, as a collection copied from a Windows disk names it.
    const std::string name = "02 - \xCF\xE5\xF1\xED\xFF";
    const TrackList tracks = AlbumOf(dir, {name + ".mp3"});
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks.TrackFiles[0], name); // the file still opens by its own bytes
    EXPECT_EQ(tracks.TrackNumbers[0], "02");
    // The raw bytes are not valid UTF-8, so a title passed through unchanged would fail here.
    EXPECT_EQ(tracks.TrackTitles[0], "Песня");
}

TEST(TrackList, DesktopRulesListFlacOggAndOpusBesideMp3) {
    TempDir dir;
    for (const char* file :
         {"01 - A.mp3", "02 - B.FLAC", "03 - C.ogg", "04 - D.Opus", "05 - E.wav", "06 - F.oga",
          "cover.jpg", ".hidden.flac", "Intro.flac", "x.opus.txt", "00 - Z.oPuS"})
        dir.write("Album/" + std::string(file), "");
    // A folder must not take up a position, or Intro's number would shift from 6 to 7.
    dir.mkdir("Album/07 - G.flac");
    struct Case {
        CollectionRules rules;
        Names files;
        Names numbers;
        Names fileNames; // TrackFileName of each
    } cases[] = {
        {CollectionRules::Classic, {"01 - A"}, {"01"}, {"01 - A.mp3"}},
        {CollectionRules::Desktop,
         {"00 - Z", "01 - A", "02 - B", "03 - C", "04 - D", "Intro"},
         {"00", "01", "02", "03", "04", "6"}, // Intro: the sixth track file listed
         {"00 - Z.oPuS", "01 - A.mp3", "02 - B.FLAC", "03 - C.ogg", "04 - D.Opus", "Intro.flac"}},
    };
    for (const auto& c : cases) {
        const TrackList tracks = BuildTrackList(
            FolderListing(dir / "Album/"), FakeTags({{"02 - B.FLAC", {9, "Tagged"}}}), c.rules);
        EXPECT_EQ(tracks.TrackFiles, c.files);
        EXPECT_EQ(tracks.TrackNumbers, c.numbers);
        Names fileNames;
        // The extension is kept apart from the name, in its own case: "00 - Z" gives back "00 -
        // Z.oPuS".
        for (std::size_t i = 0; i < tracks.size(); ++i)
            fileNames.push_back(tracks.TrackFileName(i));
        EXPECT_EQ(fileNames, c.fileNames);
    }
}

TEST(TrackList, ReaderGetsEachTracksOwnPathUnderTheDesktopRules) {
    TempDir dir;
    Names seen;
    dir.write("Album/Song.MP3", "");
    dir.write("Album/Tune.Flac", "");
    BuildTrackList(
        FolderListing(dir / "Album/"),
        [&seen](const std::string& path) {
            seen.push_back(path);
            return std::nullopt;
        },
        CollectionRules::Desktop);
    EXPECT_EQ(seen, (Names{dir / "Album/Song.MP3", dir / "Album/Tune.Flac"}));
}

TEST(TrackList, TheExtensionsFollowTheirTracksThroughTheSort) {
    TempDir dir;
    // "Z - 1" is not number-like: its number 0 puts the last file listed first.
    const TrackList tracks =
        AlbumOfDesktop(dir, {"3 - C.opus", "1 - A.flac", "2 - B.mp3", "Z - 1.ogg"});
    // Listed as 1 - A, 2 - B, 3 - C, Z - 1. The last moves to the front, so extensions left in
    // listing order would be wrong for all four.
    EXPECT_EQ(tracks.TrackFiles, (Names{"Z - 1", "1 - A", "2 - B", "3 - C"}));
    EXPECT_EQ(tracks.TrackExtensions, (Names{".ogg", ".flac", ".mp3", ".opus"}));
}

// On a share the listing often gives no entry types; links carry none either, so they stand in
// for such entries here.
TEST(TrackList, EntriesTheListingLeavesUnexaminedComeUntyped) {
    TempDir dir;
    dir.write("store/file", "");
    dir.mkdir("store/folder");
    dir.write("Album/Plain.mp3", "");
    std::filesystem::create_symlink(dir / "store/file", dir / "Album/Link.mp3");
    std::filesystem::create_symlink(dir / "store/folder", dir / "Album/Folder link.mp3");
    std::filesystem::create_symlink(dir / "store/file", dir / "Album/Notes.txt");
    const auto trackNamed = [](std::string_view name) {
        return NamedLikeTrack(name, CollectionRules::Classic);
    };
    const FolderListing listing(dir / "Album/", trackNamed);
    std::vector<std::pair<std::string, bool>> typed;
    for (const auto& file : ScanTrackFiles(listing))
        typed.emplace_back(file.entry, file.typed);
    // An untyped entry may turn out to be anything, so the link to a folder is listed like a
    // track; its kind is not known at this point.
    EXPECT_EQ(typed, (std::vector<std::pair<std::string, bool>>{
                         {"Folder link.mp3", false}, {"Link.mp3", false}, {"Plain.mp3", true}}));
    // The link that is named like no track is looked at as always.
    EXPECT_EQ(listing.EntryNamed("Notes.txt")->kind, EntryKind::File);
}
