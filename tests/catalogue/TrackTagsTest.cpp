/*
 * Checks how track tags are read from files on disk. Small builders put ID3v2 and ID3v1 tags
 * together by hand; the tests write them around filler audio and compare what is read back under
 * the classic rules, the desktop rules or both. Classic reads ID3v2.3, falls back to ID3v1 when
 * there is no ID3v2 tag, and takes ID3v2.4 as a tag without texts; desktop also reads ID3v2.4 and
 * FLAC. The last test has a script make a whole music folder and compares its files with the
 * script's own report.
 */
#include "catalogue/TrackTags.h"

#include "Mp3Builder.h"
#include "metadata/EmbeddedContent.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using namespace orbalon;
using testing_support::TempDir;
using namespace std::string_literals;

namespace {

// The size counts the encoding byte and the text but not the 10-byte header: "Title 2" gives 7 + 1
// = 8. ID3v2.4 stores seven bits a byte, which looks the same below 128, so short frames serve
// both versions.
std::string Frame(std::string_view id, std::string_view text) {
    const std::size_t size = text.size() + 1; // the encoding byte
    std::string frame(id);
    frame += {'\0', '\0', static_cast<char>(size >> 8), static_cast<char>(size & 0xFF)};
    frame += {'\0', '\0'}; // flags
    frame += '\0';         // ISO-8859-1
    frame += text;
    return frame;
}

// An ID3v2 tag of the major version with a title and a track frame.
std::string Id3v2(char majorVersion, std::string_view title, std::string_view track) {
    const std::string frames = Frame("TIT2", title) + Frame("TRCK", track);
    std::string tag = "ID3";
    tag += {majorVersion, '\0', '\0'}; // revision, flags
    // The tag size has seven bits a byte and leaves out the 10-byte header. With "Title 2" and "7"
    // the frames take 18 + 12 = 30 bytes, stored as 0 and 30. Only two bytes are filled, so the
    // frames must stay below 16384 bytes.
    tag += {'\0', '\0', static_cast<char>(frames.size() >> 7),
            static_cast<char>(frames.size() & 0x7F)};
    return tag + frames;
}

// An ID3v1.1 block with a title and a track byte.
std::string Id3v1(std::string_view title, char track) {
    std::string block = "TAG";
    // The title must not exceed 30 characters, or 30 - title.size() wraps to a huge count.
    block += std::string(title).append(30 - title.size(), '\0');
    block += std::string(30 + 30 + 4 + 28, '\0'); // artist, album, year, comment
    // The zero before the track byte is what marks ID3v1.1. The block comes to 3 + 30 + 92 + 3 =
    // 128 bytes, the fixed size expected at the end of a file.
    block += {'\0', track, '\0'};
    return block;
}

const std::string kAudio(512, '\x55');

} // namespace

TEST(TrackTags, Id3v2FirstThenId3v1) {
    struct Case {
        const char* what;
        std::string file;
        std::optional<TrackTag> tag;
    } cases[] = {
        {"ID3v2.3", Id3v2(3, "Title 2", "7") + kAudio + Id3v1("Title 1", 3),
         TrackTag{7, "Title 2"}},
        {"ID3v2.3 with track of album", Id3v2(3, "Title 2", "4/12") + kAudio,
         TrackTag{4, "Title 2"}},
        {"ID3v2.4: tagged without number and title, ID3v1 not read",
         Id3v2(4, "Title 2", "7") + kAudio + Id3v1("Title 1", 3), TrackTag{0, ""}},
        {"ID3v1 only", kAudio + Id3v1("Title 1", 3), TrackTag{3, "Title 1"}},
        {"no tag", kAudio, std::nullopt},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto tag = ReadTrackTag(dir.write("track.mp3", c.file));
        ASSERT_EQ(tag.has_value(), c.tag.has_value()) << c.what;
        if (!tag)
            continue;
        EXPECT_EQ(tag->number, c.tag->number) << c.what;
        EXPECT_EQ(tag->title, c.tag->title) << c.what;
    }
}

TEST(TrackTags, TheDesktopRulesReadEveryVersionAndFormatWithTheYear) {
    // The s suffix keeps the zero bytes, at which a plain literal would end. The block length 0x32
    // is 50: vendor 4 + 6, count 4, title 4 + 13, date 4 + 15. When a text changes, its own length
    // and this one must follow.
    const std::string flac = "fLaC\x84"s + "\0\0\x32"s + "\x06\0\0\0vendor"s + "\x02\0\0\0"s +
                             "\x0D\0\0\0TITLE=Title 3"s + "\x0F\0\0\0DATE=1999-01-02"s + kAudio;
    const std::string dated = Frame("TDRC", "2004-05");
    // One byte can hold the size because the frame is just 10 + 1 + 7 = 18 bytes, below 128.
    const std::string id3v24Dated = "ID3\x04\0\0\0\0\0"s + static_cast<char>(dated.size()) + dated;
    struct Case {
        const char* what;
        std::string name;
        std::string file;
        // A year is expected only under the desktop rules, as the first four characters of the
        // date: "2004-05" gives "2004".
        std::optional<TrackTag> classic, desktop;
    } cases[] = {
        {"ID3v2.3", "a.mp3", Id3v2(3, "Title 2", "7") + kAudio, TrackTag{7, "Title 2"},
         TrackTag{7, "Title 2"}},
        {"ID3v2.4", "a.mp3", Id3v2(4, "Title 2", "7/9") + kAudio + Id3v1("Title 1", 3),
         TrackTag{0, ""}, TrackTag{7, "Title 2"}},
        {"ID3v2.4 with a date", "a.mp3", id3v24Dated + kAudio, TrackTag{0, ""},
         TrackTag{0, "", "2004"}},
        {"ID3v1 only", "a.mp3", kAudio + Id3v1("Title 1", 3), TrackTag{3, "Title 1"},
         TrackTag{3, "Title 1"}},
        {"FLAC: untagged as MP3 under the classic rules", "a.flac", flac, std::nullopt,
         TrackTag{0, "Title 3", "1999"}},
        {"no tag", "a.mp3", kAudio, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.write(c.name, c.file);
        for (const auto& [rules, expected] : {std::pair{CollectionRules::Classic, c.classic},
                                              {CollectionRules::Desktop, c.desktop}}) {
            const auto tag = TrackTagReaderFor(rules)(path);
            ASSERT_EQ(tag.has_value(), expected.has_value()) << c.what;
            if (!tag)
                continue;
            EXPECT_EQ(tag->number, expected->number) << c.what;
            EXPECT_EQ(tag->title, expected->title) << c.what;
            EXPECT_EQ(tag->year, expected->year) << c.what;
        }
    }
}

// The frames the album view shows may stand after a picture or padding of any size, as taggers
// write them. Its read (the file opened as the listing typed it, reads only where the frames
// are) gives what a look at the file first gives, and a tag that runs past the file's end still
// counts as one without texts.
TEST(TrackTags, FramesAfterAPictureOrPaddingReadAsTheyStand) {
    using namespace metadata_fixtures;
    // 100 KB of picture puts the frames behind it far into the file, so a read of only the first
    // few KB would miss them.
    const std::string picture =
        Id3v2Frame("APIC", "\0image/jpeg\0\x03\0"s + std::string(100 << 10, 'Z'));
    const std::string title = TextFrame("TIT2", "Title");
    const std::string track = TextFrame("TRCK", "4/12");
    const auto padding = [](std::size_t bytes) { return std::string(bytes, '\0'); };
    const std::string audio(4096, '\x55');
    // The tag's header keeps stating the full size, so after the cut it claims more bytes than the
    // file has.
    const auto cut = [](std::string file, std::size_t bytes) {
        file.resize(file.size() - bytes);
        return file;
    };
    const TrackTag tagged{4, "Title"};
    const TrackTag textless{0, ""};
    const struct Case {
        const char* what;
        std::string file;
        TrackTag tag;
    } cases[] = {
        {"before the picture, 2 KB of padding",
         Id3v2Tag(title + track + picture + padding(2048)) + audio, tagged},
        {"after the picture, 2 KB of padding",
         Id3v2Tag(picture + title + track + padding(2048)) + audio, tagged},
        {"after the picture, 64 KB of padding",
         Id3v2Tag(picture + title + track + padding(64 << 10)) + audio, tagged},
        {"after the picture, no padding", Id3v2Tag(picture + title + track) + audio, tagged},
        {"after the picture, the tag ends the file",
         Id3v2Tag(picture + title + track + padding(100)), tagged},
        {"between two pictures",
         Id3v2Tag(picture + title + picture + track + padding(2048)) + audio, tagged},
        {"a title after the picture replaces the one before",
         Id3v2Tag(TextFrame("TIT2", "First") + picture + title + track + padding(2048)) + audio,
         tagged},
        {"the file ends in the padding after the picture",
         cut(Id3v2Tag(picture + title + track + padding(2048)), 10), textless},
        {"the file ends in 64 KB of padding",
         cut(Id3v2Tag(title + track + picture + padding(64 << 10)), 10), textless},
        {"the file ends in a small tag", cut(Id3v2Tag(title + track + padding(100)), 10), textless},
        {"ID3v1 only", audio + Id3v1Block({.title = "Old", .byte126 = 3}), TrackTag{3, "Old"}},
    };
    TempDir dir;
    // The file's name is its index in cases, which the loop below turns back with stoul, as the
    // listing need not come in that order.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        dir.write("Album/" + std::to_string(i) + ".mp3", cases[i].file);
    const FolderListing album(dir / "Album/");
    for (const auto rules : {CollectionRules::Classic, CollectionRules::Desktop}) {
        for (const auto& file : ScanTrackFiles(album, rules)) {
            const Case& c = cases[std::stoul(file.name)];
            // One read goes by the listing's entry, the other by the path alone; both must give
            // the same tag, under either set of rules.
            const auto viewed = ReadTrackFile(album, file, TrackTagReaderFor(rules)).tag;
            const auto looked = ReadTrackTagUnder(TrackFilePath(album, file), rules);
            for (const auto& tag : {viewed, looked}) {
                ASSERT_TRUE(tag) << c.what;
                EXPECT_EQ(tag->number, c.tag.number) << c.what;
                EXPECT_EQ(tag->title, c.tag.title) << c.what;
                EXPECT_EQ(tag->year, "") << c.what;
            }
        }
    }
}

TEST(TrackTags, AFileThatCannotBeOpenedIsUntagged) {
    TempDir dir;
    // A failed open comes back as no tag, without an exception, just like a file that has none.
    EXPECT_FALSE(ReadTrackTag(dir / "gone.mp3"));
    EXPECT_FALSE(ReadTrackTagUnder(dir / "gone.flac", CollectionRules::Desktop));
}

TEST(TrackTags, AlbumFromTaggedFiles) {
    TempDir dir;
    dir.write("Album/b.mp3", Id3v2(3, "Second", "2") + kAudio);
    dir.write("Album/a.mp3", kAudio + Id3v1("Third", 3));
    // An empty tag title leaves the name's "c" in place, and the name's "01" beats the tag's 9.
    dir.write("Album/01 - c.mp3", Id3v2(3, "", "9") + kAudio);
    const TrackList tracks = BuildTrackList(FolderListing(dir / "Album/"), ReadTrackTag);
    EXPECT_EQ(tracks.TrackNumbers, (std::vector<std::string>{"01", "2", "3"}));
    EXPECT_EQ(tracks.TrackTitles, (std::vector<std::string>{"c", "Second", "Third"}));
}

namespace {

// The albums of the shared desktop music folder, one a line: the album folder, the year the album
// shows ("-" for none), where its cover comes from, then its titles in the order shown.
constexpr const char* kAlbumLines =
    "import json, os, sys\n"
    "root = sys.argv[1]\n"
    "for a in json.load(sys.stdin)['albums']:\n"
    "    parent = os.path.join(root, a['artist'], a['albumsFolder'])\n"
    "    folder = [f for f in sorted(os.listdir(parent)) if f.endswith(a['album'])][0]\n"
    "    print('\\t'.join([os.path.join(parent, folder), a['year'] or '-', a['cover'] or '-']"
    " + [t[1] for t in a['tracks']]))\n";

// Runs the generator and pipes its JSON through lines.py, which prints one tab-separated line per
// album. The album folder is the first in sorted order whose name ends with the album's name,
// since other text may stand before it.
std::vector<std::vector<std::string>> DesktopMusicAlbums(const TempDir& dir) {
    dir.write("lines.py", kAlbumLines);
    const std::string command = "/usr/bin/python3 " + std::string(ORBALON_SOURCE_DIR) +
                                "/tests/support/make-desktop-music.py " + (dir / "Music") +
                                " 2>/dev/null | /usr/bin/python3 " + (dir / "lines.py") + " " +
                                (dir / "Music");
    // A missing python3 does not make popen fail, as the shell itself still starts. It shows as no
    // output, so the caller gets an empty list either way.
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::vector<std::string>> albums;
    if (!pipe)
        return albums;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        // Starting with one empty field keeps back() valid for the first character, and two tabs
        // in a row give an empty field.
        std::vector<std::string> fields(1);
        for (const char* c = line; *c && *c != '\n'; ++c)
            if (*c == '\t')
                fields.emplace_back();
            else
                fields.back().push_back(*c);
        albums.push_back(std::move(fields));
    }
    pclose(pipe);
    return albums;
}

bool IsTrackFile(const std::string& name) {
    for (const std::string_view extension : {".mp3", ".flac", ".ogg", ".opus"})
        if (name.ends_with(extension))
            return true;
    return false;
}

} // namespace

// Every album of a music folder as today's tools make it: each track's title and the first
// track's year and embedded cover, as the album should show them.
TEST(TrackTags, TheDesktopMusicFolderShowsWhatItsToolsWrote) {
    TempDir dir;
    const auto albums = DesktopMusicAlbums(dir);
    if (albums.empty())
        GTEST_SKIP() << "python3 or the tools of the desktop music folder are not installed";
    for (const auto& album : albums) {
        // Folder, year, cover and at least one title: the uses of album[1] to album[3] below
        // depend on it.
        ASSERT_GE(album.size(), 4u);
        const std::string& folder = album[0];
        std::vector<std::string> titles;
        std::optional<TrackTag> first;
        for (const auto& entry : ListFolder(folder)) {
            const std::string& name = entry.name;
            if (entry.kind != EntryKind::File || !IsTrackFile(name))
                continue;
            const auto tag = ReadTrackTagUnder(folder + "/" + name, CollectionRules::Desktop);
            ASSERT_TRUE(tag) << folder << "/" << name;
            titles.push_back(tag->title);
            // The listing need not follow the shown order, so the first track is found by its
            // title. If two tracks share that title, the last one listed stays in first.
            if (tag->title == album[3]) {
                first = tag;
                if (album[2] == "embedded") {
                    EXPECT_TRUE(ReadEmbeddedPicture(folder + "/" + name)) << folder;
                }
            }
        }
        std::vector<std::string> expected(album.begin() + 3, album.end());
        // Both sides are sorted because only the set of titles matters here; one missing, extra or
        // doubled still fails.
        std::sort(titles.begin(), titles.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(titles, expected) << folder;
        ASSERT_TRUE(first) << folder;
        // A year in the folder's name or the year index comes before the tag's.
        const bool yearOfFolder = album[1] != "-" && folder.find(album[1]) != std::string::npos;
        const bool yearIndexed = folder.find("Альбомы") != std::string::npos;
        // The tag's year is compared only when nothing ranks before it. "-" means no year, which a
        // tag gives as an empty string.
        if (!yearOfFolder && !yearIndexed) {
            EXPECT_EQ(first->year, album[1] == "-" ? "" : album[1]) << folder;
        }
    }
}
