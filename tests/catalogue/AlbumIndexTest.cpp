/*
 * Pins down how album folders are listed, dated, sorted and shown, and how a folder opened on its
 * own is classified. The tests of whole trees lay folders and an optional albums.txt in a TempDir,
 * build an AlbumIndex from them and compare its lists. Those lists run in parallel: the year at
 * one position belongs to the folder at the same position, so a sort has to move both. A year
 * comes from albums.txt when a line there gives one, else from the folder name, else it is the
 * text "Не указан". The tree has to be complete before the index is built from it.
 */
#include "catalogue/AlbumIndex.h"

#include "catalogue/FolderScan.h"
#include "platform/FileSystem.h"
#include "support/Cp1251.h"
#include "support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace orbalon;
using testing_support::Cp1251;
using testing_support::TempDir;

namespace {

using Names = std::vector<std::string>;

// An artist folder "Artist" whose albums folder holds the given album folders.
std::string MakeArtist(const TempDir& dir, const Names& albums) {
    // The albums folder is made even when the list of albums is empty.
    dir.mkdir("Artist/Альбомы");
    for (const auto& album : albums)
        dir.mkdir("Artist/Альбомы/" + album);
    return dir / "Artist";
}

AlbumIndex IndexOf(const TempDir& dir) {
    return BuildAlbumIndex(dir / "Artist", "Альбомы");
}

} // namespace

TEST(FolderScan, FoldersOnlyInListingOrder) {
    TempDir dir;
    for (const char* name : {"beta", "Alpha", "Яблоко", "арбуз", ".hidden", "Gamma"})
        dir.mkdir(name);
    dir.write("Delta", "a plain file");
    // The order ignores letter case: by plain bytes "Gamma" would come before "beta" and "Яблоко"
    // before "арбуз". The hidden folder and the plain file drop out.
    EXPECT_EQ(SubFolders(dir.path()), (Names{"Alpha", "beta", "Gamma", "арбуз", "Яблоко"}));
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(SubFolders(dir / "missing").empty());
}

TEST(AlbumIndex, YearsFromNamesAndOrder) {
    TempDir dir;
    MakeArtist(dir, {"1985 - Alpha", "Beta", "1980-Gamma", "Delta"});
    dir.write("Artist/Альбомы/Epsilon", "a plain file is no album");
    const AlbumIndex index = IndexOf(dir);
    // The dated albums come first, oldest first. "Beta" and "Delta" have no year and follow in the
    // reverse of their listing order.
    EXPECT_EQ(index.AlbumFolders, (Names{"1980-Gamma", "1985 - Alpha", "Delta", "Beta"}));
    EXPECT_EQ(index.AlbumYears, (Names{"1980", "1985", "Не указан", "Не указан"}));
    EXPECT_EQ(index.ChooserEntries(), (Names{"Gamma", "Alpha", "Delta", "Beta"}));
    // Without an albums.txt there are no lines to keep, and the years above come from the folder
    // names alone.
    EXPECT_TRUE(index.AlbumYearIndex.empty());
}

TEST(AlbumIndex, UndatedAlbumsFollowInReverseListingOrder) {
    TempDir dir;
    // Two albums share the year 2001 and four have none, so one tree shows both the order within a
    // tie and the order of the undated.
    MakeArtist(dir, {"A", "B", "C", "D", "2001 - X", "1999 - Y", "2001-Z"});
    const AlbumIndex index = IndexOf(dir);
    // Equal years keep their listing order; "1999 - Y" lists after "2001 - X" but sorts first.
    EXPECT_EQ(index.AlbumFolders, (Names{"1999 - Y", "2001 - X", "2001-Z", "D", "C", "B", "A"}));
}

TEST(AlbumIndex, YearsFromAlbumsTxt) {
    struct Case {
        const char* what;
        // Written to disk byte for byte, so the line ends and the encoding of each case reach the
        // reader unchanged.
        std::string albumsTxt;
        Names folders; // listed in this order
        // The order after sorting by year; expectedYears follows the same positions. In the case
        // "albums.txt overrides the name's year", 1965 replaces the 1985 of the name and moves
        // that album ahead of the one from 1970.
        Names expectedFolders;
        // The year text is kept with its blanks and extra characters: "Alpha= 1990 =x" gives "
        // 1990 =x", which still sorts as 1990, after "1980 ".
        Names expectedYears;
    } cases[] = {
        {"CR LF, other letter case, UTF-8",
         "альфа=1990\r\nBETA=1980\r\n",
         {"Beta", "Альфа"},
         {"Beta", "Альфа"},
         {"1980", "1990"}},
        {"Windows-1251 and CR line ends",
         std::string("\xE0\xEB\xFC\xF4\xE0=1970\r\xC1\xE5\xF2\xE0=1960\r"),
         {"Альфа", "Бета"},
         {"Бета", "Альфа"},
         {"1960", "1970"}},
        {"first matching line wins; lines without = and unknown folders ignored",
         "Alpha=2000\nno equals sign\nGhost=1900\nalpha=1800\n",
         {"Alpha"},
         {"Alpha"},
         {"2000"}},
        {"an empty year falls back to the folder name",
         "1985 - Alpha=\nBeta=\n",
         {"1985 - Alpha", "Beta"},
         {"1985 - Alpha", "Beta"},
         {"1985", "Не указан"}},
        {"the year is everything after the first =, as written",
         "Alpha= 1990 =x\nBeta=1980 \n",
         {"Alpha", "Beta"},
         {"Beta", "Alpha"},
         {"1980 ", " 1990 =x"}},
        {"albums.txt overrides the name's year",
         "1985 - Alpha=1965\n",
         {"1970 - Beta", "1985 - Alpha"},
         {"1985 - Alpha", "1970 - Beta"},
         {"1965", "1970"}},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, or the albums of one case would turn up in the index of
        // the next.
        TempDir dir;
        MakeArtist(dir, c.folders);
        // albums.txt lies inside the albums folder, beside the albums it dates.
        dir.write("Artist/Альбомы/albums.txt", c.albumsTxt);
        const AlbumIndex index = IndexOf(dir);
        EXPECT_EQ(index.AlbumFolders, c.expectedFolders) << c.what;
        EXPECT_EQ(index.AlbumYears, c.expectedYears) << c.what;
    }
}

TEST(AlbumIndex, TheYearsOfThousandsOfAlbumsAreEachFound) {
    std::vector<std::string> lines;
    // Album i gets the year 1900 + i, so the years run from 1900 to 4899 and no two names share
    // one. A lookup that hit the wrong line would show.
    for (int i = 0; i < 3000; ++i)
        lines.push_back("Альбом " + std::to_string(i) + "=" + std::to_string(1900 + i));
    lines.push_back("Альбом 7=1700"); // a later line of a name already there
    const AlbumYearLookup years(lines);
    // The names are asked for with the case of every letter swapped. Album 7 must still give 1907,
    // as the first line of a name wins over the later 1700. ASSERT_EQ stops at the first miss
    // instead of reporting up to 3000.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(years.YearOf("аЛЬБОМ " + std::to_string(i)), std::to_string(1900 + i)) << i;
    // "Альбом 300" is a key, so this also shows that a name has to match as a whole and not by its
    // beginning.
    EXPECT_EQ(years.YearOf("Альбом 3000"), "Не указан");
    // With no lines at all the year is taken from the folder name.
    EXPECT_EQ(AlbumYearLookup({}).YearOf("1999 - Альбом"), "1999");
}

TEST(AlbumIndex, AlbumsTxtLinesKeptAsRead) {
    // CR LF counts as one line end, a lone CR or LF as one each, and the last line needs none.
    EXPECT_EQ(ReadAlbumYearIndex("a=1\r\nb=2\rc=3\nd=4"), (Names{"a=1", "b=2", "c=3", "d=4"}));
    // The byte order mark is dropped. The blank second line stays as an empty entry, but the line
    // end that closes it does not start a third.
    EXPECT_EQ(ReadAlbumYearIndex("\xEF\xBB\xBFx=1\n\n"), (Names{"x=1", ""}));
    // An empty text has no lines, not one empty line.
    EXPECT_TRUE(ReadAlbumYearIndex("").empty());
}

TEST(AlbumIndex, YearsThatAreNoWholeNumberSortByTheirLeadingNumber) {
    TempDir dir;
    // "12 - Alpha" carries the year text "12 -"; "1990 " from albums.txt has a trailing blank.
    MakeArtist(dir, {"12 - Alpha", "Beta", "Gamma", "1991 - Delta"});
    // "199x" counts as 199, so "Gamma" belongs between 12 and 1990. Compared as text it would come
    // last, since "x" sorts after the digits.
    dir.write("Artist/Альбомы/albums.txt", "Beta=1990 \nGamma=199x\n");
    const AlbumIndex index = IndexOf(dir);
    EXPECT_EQ(index.AlbumFolders, (Names{"12 - Alpha", "Gamma", "Beta", "1991 - Delta"}));
    EXPECT_EQ(index.AlbumYears, (Names{"12 -", "199x", "1990 ", "1991"}));
}

TEST(AlbumIndex, BinaryGarbageInAlbumsTxtIsHarmless) {
    TempDir dir;
    MakeArtist(dir, {"1985 - Alpha", "Beta"});
    std::string garbage;
    // 131 is odd, so i * 131 + 7 modulo 256 takes each byte value once in every 256 steps,
    // starting 7, 138, 13. The 4096 bytes hold every value 16 times, line ends, zero bytes and "="
    // among them.
    for (int i = 0; i < 4096; ++i)
        garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
    dir.write("Artist/Альбомы/albums.txt", garbage);
    const AlbumIndex index = IndexOf(dir);
    EXPECT_EQ(index.AlbumFolders, (Names{"1985 - Alpha", "Beta"}));
    // Lines were kept, so the garbage was read and split and not skipped; it simply matched
    // neither album.
    EXPECT_FALSE(index.AlbumYearIndex.empty());
}

TEST(AlbumIndex, MissingAlbumsFolderGivesAnEmptyIndex) {
    TempDir dir;
    // The artist's folder exists but has no albums folder in it. Every list must come out empty,
    // without an exception.
    dir.mkdir("Artist");
    const AlbumIndex index = IndexOf(dir);
    EXPECT_TRUE(index.AlbumFolders.empty());
    EXPECT_TRUE(index.AlbumYears.empty());
    EXPECT_TRUE(index.ChooserEntries().empty());
}

TEST(AlbumIndex, EveryAlbumFolderIsListed) {
    TempDir dir;
    Names albums;
    for (int i = 0; i < 300; ++i)
        albums.push_back(std::to_string(1700 + i) + " - Album");
    MakeArtist(dir, albums);
    const AlbumIndex index = IndexOf(dir);
    ASSERT_EQ(index.AlbumFolders.size(), 300u);
    // The years run from 1700 to 1700 + 299 = 1999 and the oldest comes first, so the last entry
    // is 1999.
    EXPECT_EQ(index.AlbumYears.back(), "1999");
}

TEST(AlbumIndex, DisplayNames) {
    // A number and its dash are cut from the front, but only near the start: "19851-Alpha" loses
    // five digits, while "198512-Alpha" with six stays whole. Only the first dash counts, so "1999
    // - Год - два" keeps its second one. "Ab-Cd" has no number and "0000 - Zero" a zero one, and
    // both stay as they are. Outer blanks go, and "1999-" leaves an empty text.
    struct Case {
        const char* folder;
        const char* shown;
    } cases[] = {
        {"1985 - Alpha", "Alpha"},         {"1980-Gamma", "Gamma"},
        {"12 - Alpha", "Alpha"},           {"19851-Alpha", "Alpha"},
        {"198512-Alpha", "198512-Alpha"},  {"Ab-Cd", "Ab-Cd"},
        {"0000 - Zero", "0000 - Zero"},    {"  Beta  ", "Beta"},
        {"1999 - Год - два", "Год - два"}, {"1999-", ""},
        {"С кем ты", "С кем ты?"},         {"с КЕМ ты", "С кем ты?"},
        {"2001 - С кем ты ", "С кем ты?"}, {"С кем ты ещё", "С кем ты ещё"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlbumChooserEntry(c.folder), c.shown) << c.folder;
    // The question mark belongs to the chooser entry alone; AlbumDisplayName leaves the title
    // without it.
    EXPECT_EQ(AlbumDisplayName("С кем ты"), "С кем ты");
}

TEST(AlbumIndex, FolderNamesCopiedFromWindowsShowDecoded) {
    TempDir dir;
    // "1990 - Звезда" and "С кем ты" in Windows-1251.
    const std::string star = "1990 - \xC7\xE2\xE5\xE7\xE4\xE0", with = "\xD1 \xEA\xE5\xEC \xF2\xFB";
    // The albums folder has a plain ASCII name here, so only the album names test the decoding.
    dir.mkdir("Artist/Albums/" + star);
    dir.mkdir("Artist/Albums/" + with);
    const AlbumIndex index = BuildAlbumIndex(dir / "Artist", "Albums");
    EXPECT_EQ(index.AlbumFolders, (Names{star, with})); // the folders keep their own bytes
    // The second name gains its question mark too, so the title is recognised after decoding and
    // not by its raw bytes.
    EXPECT_EQ(index.ChooserEntries(), (Names{"Звезда", "С кем ты?"}));
}

TEST(AlbumIndex, AWindowsTreeFindsItsAlbumsFolderAndYears) {
    // The albums folder, the album folders and albums.txt all in Windows-1251; the keys of
    // albums.txt in another letter case.
    TempDir dir;
    const std::string albums = "Artist/" + Cp1251("Альбомы") + "/";
    dir.mkdir(albums + Cp1251("Три"));
    dir.mkdir(albums + Cp1251("Ёлка"));
    // The letter ё lies outside the run from а to я in Unicode and in Windows-1251, at another
    // distance from its capital than the other letters. A case conversion by one fixed offset
    // would miss the key "ёлка".
    dir.write(albums + "albums.txt", Cp1251("ТРИ=1977\r\nёлка=1980\r\n"));
    // The albums folder is asked for in UTF-8 while its name on disk is in Windows-1251, so it has
    // to be found by its decoded name.
    const AlbumIndex index = BuildAlbumIndex(dir / "Artist", "Альбомы");
    EXPECT_EQ(index.AlbumFolders, (Names{Cp1251("Три"), Cp1251("Ёлка")}));
    EXPECT_EQ(index.AlbumYears, (Names{"1977", "1980"}));
}

TEST(AlbumIndex, AlbumsRightInsideTheArtistFolder) {
    TempDir dir;
    for (const std::string& folder :
         {std::string("2001 - Second"), std::string("1999 - First"), std::string("слайды"),
          Cp1251("Клипы"), std::string("Прочее")})
        dir.mkdir("Artist/" + folder);
    // With an empty albums folder name albums.txt is read from the artist's folder itself. Its
    // line turns the 2001 of "2001 - Second" into 2000.
    dir.write("Artist/albums.txt", "2001 - Second=2000\n");
    EXPECT_EQ(AlbumsFolder(dir / "Artist", ""), dir / "Artist");
    EXPECT_EQ(AlbumsFolder(dir / "Artist", "Альбомы"), dir / "Artist/Альбомы");
    // The media folders are no albums, whatever their letter case or encoding.
    const AlbumIndex index = BuildAlbumIndex(dir / "Artist", "", {"Клипы", "Слайды", "Прочее"});
    EXPECT_EQ(index.AlbumFolders, (Names{"1999 - First", "2001 - Second"}));
    EXPECT_EQ(index.AlbumYears, (Names{"1999", "2000"}));
    // Inside an albums folder of its own, a folder named like a media folder is an album.
    dir.mkdir("Artist/Альбомы/Клипы");
    EXPECT_EQ(BuildAlbumIndex(dir / "Artist", "Альбомы", {"Клипы"}).AlbumFolders, (Names{"Клипы"}));
}

TEST(AlbumIndex, MediaButtons) {
    // One media folder of the three is enough, in any letter case. In the fourth case "Клипы" is a
    // plain file and does not count.
    struct Case {
        Names folders;
        Names files;
        bool visible;
    } cases[] = {
        {{"Клипы"}, {}, true},           {{"слайды"}, {}, true}, {{"Прочее"}, {}, true},
        {{"Альбомы"}, {"Клипы"}, false}, {{}, {}, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // Made on its own because the last case puts nothing inside it.
        dir.mkdir("Artist");
        for (const auto& f : c.folders)
            dir.mkdir("Artist/" + f);
        for (const auto& f : c.files)
            dir.write("Artist/" + f, "x");
        EXPECT_EQ(MediaButtonsVisible(dir / "Artist", "Клипы", "Слайды", "Прочее"), c.visible)
            << ::testing::PrintToString(c.folders);
    }
}

// The one listing of the artist folder answers as a look at each media folder would.
TEST(AlbumIndex, MediaButtonsAnswerAsEachFolderLookedAt) {
    namespace fs = std::filesystem;
    const auto folder = [](const TempDir& d, const std::string& name) {
        d.mkdir("Artist/" + name);
    };
    const auto file = [](const TempDir& d, const std::string& name) {
        d.write("Artist/" + name, "");
    };
    const auto link = [](const TempDir& d, const std::string& name) {
        // Nothing creates "nowhere" in these tests, so the link exists as an entry but leads to no
        // folder.
        fs::create_symlink(d / "nowhere", d / ("Artist/" + name));
    };
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> lay;
        // The name handed over as the first media folder. No case lays "Слайды" or "Прочее", so
        // the answer rests on this one.
        const char* video;
    } cases[] = {
        {"a file by the name, a folder in another case",
         [&](const TempDir& d) {
             // The two names differ only in letter case, so a file system that tells cases apart
             // holds them side by side. A listing search that stopped at the file would miss the
             // folder.
             file(d, "Клипы");
             folder(d, "КЛИПЫ");
         },
         "Клипы"},
        {"a dangling link by the name, a folder in another case",
         [&](const TempDir& d) {
             link(d, "Клипы");
             folder(d, "клипы");
         },
         "Клипы"},
        {"a link to a folder",
         [&](const TempDir& d) {
             // The entry in the artist's folder is a link, so the listing alone does not tell that
             // it leads to a folder.
             d.mkdir("elsewhere");
             fs::create_symlink(d / "elsewhere", d / "Artist/Клипы");
         },
         "Клипы"},
        {"a hidden folder", [&](const TempDir& d) { folder(d, ".clips"); }, ".clips"},
        {"a folder inside a folder", [&](const TempDir& d) { folder(d, "Media/Клипы"); },
         "media/клипы"},
        {"nothing like it", [&](const TempDir& d) { folder(d, "Альбомы"); }, "Клипы"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // The artist's folder has to exist before lay runs, because create_symlink makes no parent
        // folders.
        dir.mkdir("Artist");
        c.lay(dir);
        const std::string artist = dir / "Artist";
        // The expected answer is not in the table but worked out here, by one DirectoryExists call
        // for each folder until one succeeds.
        const bool looked = DirectoryExists(artist + "/" + c.video) ||
                            DirectoryExists(artist + "/Слайды") ||
                            DirectoryExists(artist + "/Прочее");
        EXPECT_EQ(MediaButtonsVisible(artist, c.video, "Слайды", "Прочее"), looked) << c.what;
    }
}

namespace {

// Artists of both layouts side by side: albums in the albums folder (in either letter case) or
// right in the artist's folder beside its media folders.
void LayBothLayouts(const TempDir& dir) {
    for (const char* folder :
         {"Classic/Альбомы/1990 - A", "Classic/Альбомы/B", "Classic/Клипы", "Classic/Stray",
          "Lower/альбомы/C", "Flat/2001 - X", "Flat/Y", "Flat/клипы", "Flat/ПРОЧЕЕ", "Flat/Слайды"})
        dir.mkdir(folder);
    // The year puts "Y" ahead of "2001 - X"; without this line it would have no year and come
    // last.
    dir.write("Flat/albums.txt", "Y=1970\n");
    dir.write("Flat/notes.txt", "a plain file is no album");
}

} // namespace

TEST(AlbumIndex, LayoutByTheRulesAndTheMusicKey) {
    const std::vector<std::string> media = {"Клипы", "Слайды", "Прочее"};
    const CollectionRules classic = CollectionRules::Classic, desktop = CollectionRules::Desktop;
    // No value means that the key is absent, which is not the same as an empty string: under the
    // classic rules the first leads to "Альбомы", the second to the artist's folder itself.
    const std::optional<std::string> unnamed;
    struct Case {
        CollectionRules rules;
        std::optional<std::string> musicDir;
        const char* artist;
        Names folders;
        const char* albumsDir; // below the artist's folder
    } cases[] = {
        // The classic rules take the default albums folder when config.ini names none.
        {classic, unnamed, "Classic", {"1990 - A", "B"}, "/Альбомы"},
        {classic, unnamed, "Lower", {"C"}, "/Альбомы"},
        {classic, unnamed, "Flat", {}, "/Альбомы"},
        // The desktop rules look at each artist's folder.
        {desktop, unnamed, "Classic", {"1990 - A", "B"}, "/Альбомы"},
        {desktop, unnamed, "Lower", {"C"}, "/Альбомы"},
        {desktop, unnamed, "Flat", {"Y", "2001 - X"}, ""},
        // A named albums folder is used as named, under both rules.
        {desktop, std::string("Альбомы"), "Flat", {}, "/Альбомы"},
        {desktop, std::string("Альбомы"), "Classic", {"1990 - A", "B"}, "/Альбомы"},
        {classic, std::string(""), "Flat", {"Y", "2001 - X"}, ""},
        {desktop, std::string(""), "Flat", {"Y", "2001 - X"}, ""},
        // An empty one puts the albums in the artist's folder, its albums folder among them.
        {classic, std::string(""), "Classic", {"Альбомы", "Stray"}, ""},
        {desktop, std::string(""), "Classic", {"Stray", "Альбомы"}, ""},
    };
    TempDir dir;
    // All cases share this one tree; the loop writes nothing to it.
    LayBothLayouts(dir);
    for (const auto& c : cases) {
        const AlbumIndex index = BuildAlbumIndex(dir / c.artist, {c.rules, c.musicDir, media});
        const std::string what = std::string(c.artist) + (c.rules == desktop ? " desktop" : "") +
                                 (c.musicDir ? " MUSIC=" + *c.musicDir : "");
        EXPECT_EQ(index.AlbumFolders, c.folders) << what;
        // AlbumsDir holds the name asked for, not the spelling on disk: for "Lower" it ends in
        // "/Альбомы" although the folder is "альбомы".
        EXPECT_EQ(index.AlbumsDir, dir / c.artist + c.albumsDir) << what;
    }
}

TEST(AlbumIndex, UndatedAlbumsUnderTheDesktopRulesFollowByName) {
    TempDir dir;
    MakeArtist(dir, {"b", "1990 - X", "Альфа", "A", "c", "1985-Y"});
    const AlbumsLayout classic{CollectionRules::Classic, std::string("Альбомы"), {}};
    const AlbumsLayout desktop{CollectionRules::Desktop, std::string("Альбомы"), {}};
    // The undated albums are listed as A, b, c, Альфа. The classic rules turn that round, the
    // desktop rules keep the order of names.
    EXPECT_EQ(BuildAlbumIndex(dir / "Artist", classic).AlbumFolders,
              (Names{"1985-Y", "1990 - X", "Альфа", "c", "b", "A"}));
    EXPECT_EQ(BuildAlbumIndex(dir / "Artist", desktop).AlbumFolders,
              (Names{"1985-Y", "1990 - X", "A", "b", "c", "Альфа"}));
    // By name, whatever order the lists come in; names equal but for case by their bytes.
    AlbumIndex index;
    // Filled by hand, out of order, to test the sort without a listing before it. The year of each
    // folder has to stand at the same position in AlbumYears.
    index.AlbumFolders = {"c", "B", "a", "b", "2000 - Z"};
    index.AlbumYears = {"Не указан", "Не указан", "Не указан", "Не указан", "2000"};
    index.SortAlbumsByYear(CollectionRules::Desktop);
    // "B" and "b" are equal but for case, so the smaller byte, the capital, goes first.
    EXPECT_EQ(index.AlbumFolders, (Names{"2000 - Z", "a", "B", "b", "c"}));
    // The year 2000 moved from the last place to the first together with its folder.
    EXPECT_EQ(index.AlbumYears.front(), "2000");
}

// A folder with tracks of its own is an album. One that has the named albums folder, or a
// sub-folder with tracks, is an artist. Anything else counts as a collection root, an empty or a
// missing folder included.
TEST(FolderScan, AFolderOpenedOnItsOwnIsARootAnArtistOrAnAlbum) {
    TempDir dir;
    dir.write("root/Artist/Альбомы/Album/01 - Song.mp3", "");
    dir.mkdir("root/Artist/Клипы");
    dir.write("root/Flat/Album/01 - Song.FLAC", "");
    dir.mkdir("root/Flat/Клипы");
    // A hidden file and, below, a folder with a track's name: neither counts as a track, so
    // "Hidden" is no artist.
    dir.write("root/Hidden/Album/.01 - Song.mp3", "");
    dir.mkdir("root/Hidden/Album/02 - Folder.mp3");
    dir.mkdir("root/Empty");
    const CollectionRules classic = CollectionRules::Classic, desktop = CollectionRules::Desktop;
    const auto root = OpenedFolder::CollectionRoot, artist = OpenedFolder::Artist,
               album = OpenedFolder::Album;
    struct Case {
        const char* folder;
        const char* musicDir;
        CollectionRules rules;
        OpenedFolder is;
    } cases[] = {
        {"root", "Альбомы", desktop, root},
        {"root/Artist", "Альбомы", desktop, artist},
        {"root/Artist", "АЛЬБОМЫ", classic, artist},
        {"root/Artist", "", desktop, root}, // no albums folder, no sub-folder with tracks
        {"root/Artist/Альбомы", "Альбомы", desktop, artist},
        {"root/Artist/Альбомы/Album", "Альбомы", classic, album},
        {"root/Flat", "Альбомы", desktop, artist},
        {"root/Flat", "Альбомы", classic, root}, // FLAC files are no tracks under them
        {"root/Flat/Album", "Альбомы", desktop, album},
        {"root/Flat/Album", "Альбомы", classic, root},
        {"root/Hidden", "Альбомы", desktop, root}, // a hidden file, a folder named like a track
        {"root/Empty", "Альбомы", desktop, root},
        {"root/missing", "Альбомы", desktop, root},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyFolder(dir / c.folder, c.musicDir, c.rules), c.is)
            << c.folder << (c.rules == desktop ? " desktop" : " classic");
}
