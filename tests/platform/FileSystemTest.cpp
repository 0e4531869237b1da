/*
 * Checks how names are resolved, folders listed and files opened on a real file system, in
 * temporary folders. Names are asked for in another letter case or encoding, and the answers must
 * be the names as they stand on the disk. The listing tests fix one order, by text without regard
 * to case and then by bytes, and the choice between names differing only in case rests on that
 * order. The opening tests put FIFOs, folders and broken links where files are expected. The
 * working folder belongs to the whole process, so the test that changes it puts it back.
 */
#include "platform/FileSystem.h"

#include "support/Cp1251.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace orbalon;
using testing_support::Cp1251;
using testing_support::TempDir;

namespace {

std::vector<std::string> Names(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    return names;
}

} // namespace

TEST(FileSystem, NamesInAnotherLetterCaseResolve) {
    TempDir dir;
    dir.write("Исполнитель/Альбомы/Song.MP3", "x");
    dir.write("Artist/Albums/image.JPG", "y");
    struct Case {
        const char* asked;
        const char* onDisk;
    } cases[] = {
        {"исполнитель/альбомы/song.mp3", "Исполнитель/Альбомы/Song.MP3"},
        {"ИСПОЛНИТЕЛЬ/АЛЬБОМЫ/SONG.mp3", "Исполнитель/Альбомы/Song.MP3"},
        {"artist/ALBUMS/Image.jpg", "Artist/Albums/image.JPG"},
        {"Artist/Albums/image.JPG", "Artist/Albums/image.JPG"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvePath(dir / c.asked), dir / c.onDisk) << c.asked;
        EXPECT_TRUE(FileExists(dir / c.asked)) << c.asked;
    }
    EXPECT_TRUE(DirectoryExists(dir / "исполнитель/альбомы"));
    // One folder in the middle that matches in no letter case is enough for the whole path to have
    // no answer.
    EXPECT_FALSE(ResolvePath(dir / "исполнитель/нет/song.mp3"));
    // Found in another case, but a folder: the kind is checked as well as the name. The next line
    // is the reverse.
    EXPECT_FALSE(FileExists(dir / "artist/albums"));
    EXPECT_FALSE(DirectoryExists(dir / "artist/albums/image.jpg"));
    EXPECT_EQ(ReadFileBytes(dir / "ARTIST/albums/IMAGE.jpg", 100), "y");
}

// A playlist's entries resolve through one resolver, which lists each folder once: a name made
// after its folder was listed is seen only by a new one.
TEST(FileSystem, OneResolverListsEachFolderOnce) {
    TempDir dir;
    dir.write("Artist/Song A.mp3", "");
    dir.write("Artist/Song B.mp3", "");
    // Differs from the file above only in case. A name asked for in neither spelling gets this
    // one, as "O" has a lower code than "o"; a name asked for exactly gets its own file.
    dir.write("Artist/SONG B.mp3", "");
    CaselessResolver resolver;
    EXPECT_EQ(resolver.Resolve(dir / "ARTIST/song a.MP3"), dir / "Artist/Song A.mp3");
    EXPECT_EQ(resolver.Resolve(dir / "artist/song b.mp3"), dir / "Artist/SONG B.mp3");
    EXPECT_EQ(resolver.Resolve(dir / "Artist/Song B.mp3"), dir / "Artist/Song B.mp3");
    dir.write("Artist/Song C.mp3", "");
    // The Artist folder was listed by the calls above, so this resolver does not know the new
    // file. The next line's new resolver lists the folder again and finds it.
    EXPECT_EQ(resolver.Resolve(dir / "artist/song c.mp3"), std::nullopt);
    EXPECT_EQ(CaselessResolver().Resolve(dir / "artist/song c.mp3"), dir / "Artist/Song C.mp3");
}

TEST(FileSystem, ListingIsByNameWhateverTheOrderOfCreation) {
    TempDir dir;
    std::vector<std::string> names = {"b", "A",  "a", "Б",  "а",   "Я",
                                      "ё", "10", "9", "_x", "Zed", "zed"};
    for (int i = 0; i < 200; ++i)
        names.push_back("n" + std::to_string(i));
    std::vector<std::string> shuffled = names;
    // A fixed seed, so that a failure can be repeated with the same order of creation.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const auto& n : shuffled)
        dir.write(n, "");
    const auto listed = Names(ListFolder(dir.path()));
    // Must hold before the positions are compared: a missing name would get the position past the
    // end and could still seem to come after another.
    ASSERT_EQ(listed.size(), names.size());
    EXPECT_TRUE(std::is_sorted(
        listed.begin(), listed.end(),
        [](const std::string& a, const std::string& b) { return ListsBefore(a, b); }));
    // Case-insensitive first, then the exact bytes break the tie.
    const auto pos = [&](const std::string& n) {
        return std::find(listed.begin(), listed.end(), n) - listed.begin();
    };
    EXPECT_LT(pos("A"), pos("a"));
    // Nothing lies between them: "A" is before "a", so both cases of one letter stand together and
    // ahead of the next letter.
    EXPECT_EQ(pos("a") + 1, pos("b"));
    EXPECT_LT(pos("Zed"), pos("zed"));
    // Digits compare as characters and not as numbers: "1" comes before "9".
    EXPECT_LT(pos("10"), pos("9"));
    EXPECT_LT(pos("ё"), pos("а")); // Ё sorts before А, as its code does
    EXPECT_LT(pos("а"), pos("Б"));
    EXPECT_LT(pos("Б"), pos("Я"));
}

TEST(FileSystem, WindowsNamesCompareAsTheirTextAndOpenByTheirBytes) {
    TempDir dir;
    const std::string aa = Cp1251("Аа"), vv = Cp1251("Вв");
    for (const std::string& name : {vv, std::string("Бб"), aa, Cp1251("аб")})
        dir.mkdir(name);
    // By bytes alone the order would be another: the Windows-1251 names start with C0, E0 and C2
    // and the UTF-8 one with D0, which would put "Вв" second and "аб" last. Compared as text, they
    // go Аа, аб, Бб, Вв.
    EXPECT_EQ(Names(ListFolder(dir.path())),
              (std::vector<std::string>{aa, Cp1251("аб"), "Бб", vv}));

    const std::string onDisk = dir.write(
        aa + "/" + Cp1251("Альбомы") + "/" + Cp1251("Тексты") + "/" + Cp1251("Песня.txt"), "слова");
    for (const char* asked : {"аа/альбомы/тексты/песня.txt", "АА/АЛЬБОМЫ/ТЕКСТЫ/ПЕСНЯ.TXT"}) {
        // The question is in UTF-8 and the answer holds the Windows-1251 bytes of the disk, since
        // only those bytes open the file.
        EXPECT_EQ(ResolvePath(dir / asked), onDisk) << asked;
        EXPECT_TRUE(FileExists(dir / asked)) << asked;
        EXPECT_EQ(ReadFileBytes(dir / asked, 100), "слова") << asked;
    }
    EXPECT_TRUE(DirectoryExists(dir / "Аа/Альбомы"));
    // And a UTF-8 name is found from its Windows-1251 spelling.
    EXPECT_EQ(ResolvePath(dir / Cp1251("бб")), dir / "Бб");
    const FolderListing songs(dir / "Аа/Альбомы/Тексты");
    // The name returned is the one on the disk, not the spelling asked for.
    EXPECT_EQ(songs.FileNamed("ПЕСНЯ.txt"), Cp1251("Песня.txt"));
}

TEST(FileSystem, HiddenNamesNeverAppearAndKindsAreTold) {
    TempDir dir;
    dir.write(".hidden", "");
    dir.mkdir(".git");
    dir.write("file.mp3", "");
    dir.mkdir("folder.mp3");
    ASSERT_EQ(::mkfifo((dir / "pipe.mp3").c_str(), 0600), 0);
    std::filesystem::create_directory_symlink(dir / "folder.mp3", dir / "link");
    std::filesystem::create_symlink(dir / "missing", dir / "dangling");
    const auto entries = ListFolder(dir.path());
    // The link to a folder is kept and the dangling one is dropped. The checks below use these
    // positions, so a new entry in this folder would shift them.
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"file.mp3", "folder.mp3", "link", "pipe.mp3"}));
    EXPECT_EQ(entries[0].kind, EntryKind::File);
    EXPECT_EQ(entries[1].kind, EntryKind::Folder);
    EXPECT_EQ(entries[2].kind, EntryKind::Folder);
    EXPECT_EQ(entries[3].kind, EntryKind::Other);
    // The extension matches in any letter case, but the folder and the FIFO that also end in .mp3
    // are left out.
    EXPECT_EQ(ListFilesWithExtension(dir.path(), ".MP3"), (std::vector<std::string>{"file.mp3"}));
    // A folder that does not exist lists as empty and does not throw.
    EXPECT_TRUE(ListFolder(dir / "absent").empty());
}

TEST(FileSystem, OpeningNeverBlocksOnAFifoAndRefusesFolders) {
    TempDir dir;
    // Nobody ever writes to this FIFO, so a plain blocking open for reading would wait forever and
    // hang the test.
    ASSERT_EQ(::mkfifo((dir / "x.mp3").c_str(), 0600), 0);
    dir.mkdir("y.mp3");
    EXPECT_FALSE(FileExists(dir / "x.mp3"));
    EXPECT_THROW(ReadOnlyFile(dir / "x.mp3"), FileError);
    EXPECT_THROW(ReadOnlyFile(dir / "y.mp3"), FileError);
    EXPECT_THROW(ReadOnlyFile(dir / "absent.mp3"), FileError);
    // Reports failure by an empty result, where the ReadOnlyFile constructor throws.
    EXPECT_FALSE(ReadFileBytes(dir / "x.mp3", 10));
}

// An entry the listing typed as a file is opened without a look; should it be something else by
// then, it never blocks and never passes for a file: its size is refused, a FIFO's or a folder's
// reads fail. A name found only in another letter case is no entry the listing typed.
TEST(FileSystem, AFileOpenedAsListedIsLookedAtOnlyWhenItsSizeIsAsked) {
    TempDir dir;
    dir.write("f.mp3", "0123456789");
    ASSERT_EQ(::mkfifo((dir / "x.mp3").c_str(), 0600), 0);
    dir.mkdir("y.mp3");
    char buf[4] = {};

    const ReadOnlyFile file(dir / "f.mp3", OpenCheck::Listed);
    EXPECT_EQ(file.readAt(2, buf, 4), 4u);
    EXPECT_EQ(file.size(), 10u);
    const ReadOnlyFile moved(ReadOnlyFile(dir / "f.mp3", OpenCheck::Listed));
    EXPECT_EQ(moved.size(), 10u);

    for (const char* name : {"x.mp3", "y.mp3"}) {
        // The constructor has to succeed here, as it does not look at the kind; the error comes
        // with the first read or the question about the size.
        const ReadOnlyFile other(dir / name, OpenCheck::Listed);
        EXPECT_THROW(other.readAt(0, buf, 4), FileError) << name;
        EXPECT_THROW(other.size(), FileError) << name;
    }
    // On the disk the name is y.mp3, so this one was found only in another case and is checked at
    // once: the folder is refused by the constructor. F.MP3 below takes the same way and is a
    // file, so it opens.
    EXPECT_THROW(ReadOnlyFile(dir / "Y.MP3", OpenCheck::Listed), FileError);
    EXPECT_EQ(ReadOnlyFile(dir / "F.MP3", OpenCheck::Listed).size(), 10u);
    EXPECT_THROW(ReadOnlyFile(dir / "absent.mp3", OpenCheck::Listed), FileError);
}

TEST(FileSystem, ReadAtReadsShortAtTheEnd) {
    TempDir dir;
    dir.write("f", "0123456789");
    ReadOnlyFile f(dir / "F");
    EXPECT_EQ(f.size(), 10u);
    char buf[8] = {};
    // Ten bytes less the offset of 6 leave 4, fewer than the 8 asked for. An offset past the end
    // gives zero and is no error.
    EXPECT_EQ(f.readAt(6, buf, 8), 4u);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(f.readAt(20, buf, 8), 0u);
    // The second argument is a limit: a longer file is cut to its first bytes and not refused.
    EXPECT_EQ(ReadFileBytes(dir / "f", 3), "012");
}

TEST(FileSystem, ASymlinkLoopIsNeitherFileNorFolder) {
    TempDir dir;
    // The target does not exist yet, which a symbolic link allows; the next line closes the loop.
    std::filesystem::create_symlink(dir / "loop2", dir / "loop1");
    std::filesystem::create_symlink(dir / "loop1", dir / "loop2");
    EXPECT_FALSE(FileExists(dir / "loop1"));
    EXPECT_FALSE(DirectoryExists(dir / "loop1"));
    EXPECT_TRUE(ListFolder(dir.path()).empty()); // cannot be examined: passed over
}

// Links carry no kind in the listing: each is examined, many of them at once.
TEST(FileSystem, ManyLinksListAsWhatTheyPointTo) {
    TempDir dir;
    dir.write("file", "");
    dir.mkdir("folder");
    std::vector<FolderEntry> expected{{"file", EntryKind::File}, {"folder", EntryKind::Folder}};
    for (int i = 0; i < 60; ++i) {
        // Counting from 100 keeps every number at three digits, so the order by characters is also
        // the order in which expected is filled.
        const std::string name = "link " + std::to_string(100 + i);
        const char* target = i % 3 == 0 ? "file" : i % 3 == 1 ? "folder" : "missing";
        std::filesystem::create_symlink(dir / target, dir / name);
        // Every third link points to nothing and must not be listed. Of the 60 links 40 remain,
        // which makes 42 entries with the file and the folder.
        if (i % 3 != 2)
            expected.push_back({name, i % 3 == 0 ? EntryKind::File : EntryKind::Folder});
    }
    const auto entries = ListFolder(dir.path());
    // Stops here when the sizes differ, because the loop indexes both lists by the same number.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].kind, expected[i].kind) << entries[i].name;
    }
}

TEST(FileSystem, OneListingAnswersByNameAndExtension) {
    TempDir dir;
    dir.write("IMAGE.jpg", "");
    dir.write("image.jpg", "");
    dir.write("Song.MP3", "");
    // A folder with a picture's extension, which neither the search by name nor the one by
    // extension may return.
    dir.mkdir("title.jpg");
    const FolderListing listing(dir / "");
    EXPECT_EQ(listing.FileNamed("image.jpg"), "image.jpg"); // the exact name first
    EXPECT_EQ(listing.FileNamed("Image.JPG"), "IMAGE.jpg"); // else the first in listing order
    EXPECT_EQ(listing.FileNamed("song.mp3"), "Song.MP3");
    EXPECT_FALSE(listing.FileNamed("title.jpg")); // a folder is no file
    EXPECT_EQ(listing.FilesWithExtension(".JPG"),
              (std::vector<std::string>{"IMAGE.jpg", "image.jpg"}));
    EXPECT_EQ(listing.folder(), dir / "");
}

// A removed working folder has no name; any stand-in that is a real folder ("/") would place the
// command line's relative names where the user never meant them.
TEST(FileSystem, WorkingFolderIsTheRealOneAndRelativeWhenRemoved) {
    const std::string before = WorkingFolder();
    TempDir dir;
    const std::string gone = dir.mkdir("gone");
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    EXPECT_EQ(WorkingFolder(), gone);
    // Linux lets an empty folder be removed while it is a process's working folder; the process
    // then stands in a folder without a name.
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    EXPECT_EQ(WorkingFolder(), ".");
    // The working folder is shared by all tests of the process, so it has to be one that exists
    // again before the next test runs.
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

TEST(FileSystem, IsFolderTakesTheExactNameOnly) {
    TempDir dir;
    dir.mkdir("Artist/Albums");
    dir.write("Artist/song.mp3", "x");
    ASSERT_EQ(::symlink((dir / "Artist").c_str(), (dir / "link").c_str()), 0);
    // ARTIST/albums is the row that tells the two functions apart: DirectoryExists resolves the
    // letter case and finds it, IsFolder does not. Both follow the link to the folder it points
    // to.
    struct Case {
        const char* path;
        bool isFolder;
        bool directoryExists;
    } cases[] = {
        {"Artist", true, true}, {"Artist/Albums", true, true},     {"ARTIST/albums", false, true},
        {"link", true, true},   {"Artist/song.mp3", false, false}, {"missing", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFolder(dir / c.path), c.isFolder) << c.path;
        EXPECT_EQ(DirectoryExists(dir / c.path), c.directoryExists) << c.path;
    }
}
