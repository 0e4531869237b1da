/*
 * Checks how an ID3v1 tag is parsed from its 128-byte block, changed through its setters and found
 * at the end of a file or of a region in one. Most tests build a block from named fields and hand
 * it straight to the parser; the loading tests write it to a temporary file first. Several tests
 * keep one tag through a row of steps, because the modified flag, the layout and the track depend
 * on what came before, so the order of those steps matters. The layout decides whether the last
 * two comment bytes are text or a zero and a track number.
 */
#include "metadata/ID3v1.h"

#include "Mp3Builder.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace orbalon;
using namespace metadata_fixtures;
using testing_support::TempDir;

namespace {

// Passes the block's real length along, so that a block that is too short can be tried as well.
void Parse(Tmp3Tag& tag, const std::string& block) {
    tag.ParseTagBlock(reinterpret_cast<const std::uint8_t*>(block.data()),
                      static_cast<std::int32_t>(block.size()));
}

// A tag read from a block with the given fields; the rest as an ordinary ID3v1.1 tag has it.
Tmp3Tag Parsed(const Id3v1Fields& fields) {
    Tmp3Tag tag;
    Parse(tag, Id3v1Block(fields));
    return tag;
}

} // namespace

// A new tag is not present, yet its genre is already number 0, "Blues", and not empty as after a
// failed parse.
TEST(ID3v1, ANewComponentHoldsItsDefaults) {
    const Tmp3Tag tag;
    EXPECT_FALSE(tag.TagPresent());
    EXPECT_FALSE(tag.TagModified());
    EXPECT_FALSE(tag.v1Tag());
    EXPECT_EQ(tag.GenreID(), 0);
    EXPECT_EQ(tag.Genre(), "Blues");
    EXPECT_EQ(tag.Track(), 0);
    EXPECT_EQ(tag.Title(), "");
    EXPECT_FALSE(tag.About().empty());
    // Stops here on a wrong count, since the lines below index up to 148. That last entry is an
    // empty name.
    ASSERT_EQ(tag.Genres().size(), 149u);
    EXPECT_EQ(tag.Genres()[79], "Hard Rock");
    EXPECT_EQ(tag.Genres()[140], "Contemporary Ch?");
    EXPECT_EQ(tag.Genres()[147], "Synthpop");
    EXPECT_EQ(tag.Genres()[148], "");
}

TEST(ID3v1, ReadsTheFields) {
    // The last three values are bytes 125 and 126 and the genre. A zero followed by 7 makes 7 the
    // track, and genre 17 is "Rock".
    Id3v1Fields f{"Title", "Artist", "Album", "1999", "Comment", 0, 7, 17};
    const Tmp3Tag tag = Parsed(f);
    EXPECT_TRUE(tag.TagPresent());
    EXPECT_FALSE(tag.TagModified());
    EXPECT_EQ(tag.Title(), "Title");
    EXPECT_EQ(tag.Artist(), "Artist");
    EXPECT_EQ(tag.Album(), "Album");
    EXPECT_EQ(tag.Year(), "1999");
    EXPECT_EQ(tag.Comment(), "Comment");
    EXPECT_EQ(tag.Track(), 7);
    EXPECT_FALSE(tag.v1Tag());
    EXPECT_EQ(tag.Genre(), "Rock");
}

TEST(ID3v1, TextFields) {
    // The NUL case gives its length explicitly, because a string made from the bare literal would
    // already end at the NUL and test nothing.
    struct Case {
        const char* name;
        std::string field, expected;
    } cases[] = {
        {"cut at the first NUL", std::string("ab\0cd", 5), "ab"},
        {"leading blanks stay", "  ab          ", "  ab"},
        {"trailing control characters go", "ab\t\x01\x1F", "ab"},
        {"full width", std::string(30, 'x'), std::string(30, 'x')},
        {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {"UTF-8", "Привет", "Привет"},
        // 16 two-byte letters do not fit in 30 bytes: the cut halves the last one.
        {"UTF-8 cut inside a letter", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parsed({.title = c.field}).Title(), c.expected) << c.name;
}

// The track counts only when byte 125 is zero and byte 126 is not. Otherwise both bytes belong to
// the comment, where the usual text rules apply: with 'x' and 7 the 7 is dropped as a trailing
// control character, leaving 28 letters and "x".
TEST(ID3v1, TrackByteAndLayout) {
    struct Case {
        std::uint8_t byte125, byte126;
        bool v1Tag;
        std::int32_t track;
        std::string comment;
    } cases[] = {
        {0, 7, false, 7, std::string(28, 'c')},
        {0, 0, true, 0, std::string(28, 'c')},
        {'x', 7, true, 0, std::string(28, 'c') + "x"}, // byte 126 is a control character
        {'x', '7', true, 0, std::string(28, 'c') + "x7"},
        {'x', 0, true, 0, std::string(28, 'c') + "x"},
    };
    for (const auto& c : cases) {
        const Tmp3Tag tag =
            Parsed({.comment = std::string(28, 'c'), .byte125 = c.byte125, .byte126 = c.byte126});
        // The casts print the bytes as numbers; a std::uint8_t would be printed as a character.
        EXPECT_EQ(tag.v1Tag(), c.v1Tag) << int(c.byte125) << "/" << int(c.byte126);
        EXPECT_EQ(tag.Track(), c.track) << int(c.byte125) << "/" << int(c.byte126);
        EXPECT_EQ(tag.Comment(), c.comment) << int(c.byte125) << "/" << int(c.byte126);
    }
}

// The number is kept as read even when it has no name: 148 is the table's empty entry, 149 and 255
// lie beyond its end.
TEST(ID3v1, GenreByte) {
    struct Case {
        std::uint8_t byte;
        std::string genre;
    } cases[] = {{0, "Blues"}, {17, "Rock"}, {147, "Synthpop"}, {148, ""}, {149, ""}, {255, ""}};
    for (const auto& c : cases) {
        const Tmp3Tag tag = Parsed({.genre = c.byte});
        EXPECT_EQ(tag.GenreID(), c.byte);
        EXPECT_EQ(tag.Genre(), c.genre) << int(c.byte);
    }
}

TEST(ID3v1, NoTagClearsTheTextsButKeepsTrackAndLayout) {
    Tmp3Tag tag = Parsed({"Title", "", "", "", "", 0, 9, 17});
    // Marks the tag modified, so that the checks below can see a failed parse reset the flag.
    tag.SetTitle("changed");
    // Three ways to have no tag: the right length without the marker, a proper block one byte
    // short, and a marker in lower case.
    for (const std::string& block :
         {std::string(128, 'x'), Id3v1Block({}).substr(0, 127), "tag" + Id3v1Block({}).substr(3)}) {
        Parse(tag, block);
        EXPECT_FALSE(tag.TagPresent());
        EXPECT_FALSE(tag.TagModified());
        EXPECT_EQ(tag.Title(), "");
        EXPECT_EQ(tag.Genre(), "");
        // The number and the name no longer agree after a failed parse: the number is 94 while the
        // name is empty.
        EXPECT_EQ(tag.GenreID(), 94);
        EXPECT_EQ(tag.Track(), 9);
        EXPECT_FALSE(tag.v1Tag());
    }
}

TEST(ID3v1, TextSettersCutToTheirWidthInCharacters) {
    Tmp3Tag tag;
    const std::string forty = std::string(10, 'a') + std::string(30, 'b');
    tag.SetTitle(forty);
    EXPECT_EQ(tag.Title(), forty.substr(0, 30));
    EXPECT_TRUE(tag.TagModified());

    // Parsing resets the modified flag. The setter cuts first and compares afterwards, so forty
    // characters that shorten to the present title are no change.
    Parse(tag, Id3v1Block({.title = forty.substr(0, 30)}));
    tag.SetTitle(forty);
    EXPECT_FALSE(tag.TagModified()) << "the same cut value changes nothing";

    // The width is four characters, not bytes: "Год " takes 7 bytes in UTF-8. The setter also
    // keeps the trailing blank, which parsing would remove.
    tag.SetYear("Год 2001");
    EXPECT_EQ(tag.Year(), "Год ");
    tag.SetArtist(std::string(31, 'z'));
    EXPECT_EQ(tag.Artist().size(), 30u);
    tag.SetAlbum("Альбом");
    EXPECT_EQ(tag.Album(), "Альбом");
}

// The layout at the time of the call sets the width: 28 characters when the tag has room for a
// track, 30 when it has not.
TEST(ID3v1, CommentWidthFollowsTheLayout) {
    Tmp3Tag tag;
    Parse(tag, Id3v1Block({.byte126 = 3}));
    ASSERT_FALSE(tag.v1Tag());
    tag.SetComment(std::string(30, 'c'));
    EXPECT_EQ(tag.Comment(), std::string(28, 'c'));
    tag.Setv1Tag(true);
    tag.SetComment(std::string(30, 'd'));
    EXPECT_EQ(tag.Comment(), std::string(30, 'd'));
}

// A track other than 0 needs the layout with a track byte; 0 gives that byte back to the comment.
TEST(ID3v1, TrackSetterChoosesTheLayout) {
    Tmp3Tag tag;
    tag.SetTrack(5);
    EXPECT_FALSE(tag.v1Tag());
    EXPECT_TRUE(tag.TagModified());
    tag.SetTrack(0);
    EXPECT_TRUE(tag.v1Tag());
}

// Setting the layout a new tag already has is no change. Presence is not part of the tag's
// content, so setting it leaves the modified flag alone.
TEST(ID3v1, FlagSettersChangeOnlyWhatDiffers) {
    Tmp3Tag tag;
    tag.Setv1Tag(false);
    EXPECT_FALSE(tag.TagModified());
    tag.SetTagPresent(true);
    EXPECT_TRUE(tag.TagPresent());
    EXPECT_FALSE(tag.TagModified());
    tag.Setv1Tag(true);
    EXPECT_TRUE(tag.TagModified());
}

// A name is looked up without regard to case but kept as it was given, and one not in the table
// gets the number -1. Setting a number works the other way and takes the name from the table.
TEST(ID3v1, GenreSetters) {
    Tmp3Tag tag;
    tag.SetGenre("rock");
    EXPECT_EQ(tag.Genre(), "rock");
    EXPECT_EQ(tag.GenreID(), 17);
    EXPECT_TRUE(tag.TagModified());
    tag.SetGenre("Шансон");
    EXPECT_EQ(tag.GenreID(), -1);

    tag.SetGenreID(102);
    EXPECT_EQ(tag.Genre(), "Chanson");
    EXPECT_THROW(tag.SetGenreID(200), std::out_of_range);
    EXPECT_THROW(tag.SetGenreID(-2), std::out_of_range);
    EXPECT_EQ(tag.GenreID(), 102) << "a refused number leaves the genre as it was";
    EXPECT_EQ(tag.Genre(), "Chanson");
}

// Only the last 128 bytes of the file count, so a single byte after the tag hides it. A file
// shorter than that is read as untagged, without an error.
TEST(ID3v1, LoadFromFile) {
    TempDir dir;
    const std::string block = Id3v1Block({.title = "Песня", .byte126 = 4});
    struct Case {
        const char* name;
        std::string file;
        bool present;
    } cases[] = {
        {"exactly one tag", block, true},
        {"tag after audio", std::string(5000, '\x55') + block, true},
        {"127 bytes", block.substr(1), false},
        {"empty", "", false},
        {"no tag at the end", block + "x", false},
    };
    for (const auto& c : cases) {
        Tmp3Tag tag;
        tag.LoadFromFile(dir.write("t.mp3", c.file));
        EXPECT_EQ(tag.TagPresent(), c.present) << c.name;
        EXPECT_EQ(tag.Title(), c.present ? "Песня" : "") << c.name;
    }
}

TEST(ID3v1, LoadFromStreamReadsTheEndOfTheRegion) {
    TempDir dir;
    const std::string block = Id3v1Block({.title = "inner"});
    const ReadOnlyFile file(dir.write("t.mp3", "head" + block + "tail"));
    Tmp3Tag tag;
    // The region starts behind the 4 bytes of "head" and is exactly one tag long, so "tail" must
    // not be looked at.
    tag.LoadFromStream(file, 4, 128);
    EXPECT_EQ(tag.Title(), "inner");
    tag.LoadFromStream(file, 4, 127);
    EXPECT_FALSE(tag.TagPresent());
    // The file has 136 bytes and the region would end at 228. That is an error, unlike the region
    // of 127 bytes above, which lies inside the file and just holds no tag.
    EXPECT_THROW(tag.LoadFromStream(file, 100, 128), FileError) << "the region runs past the end";
    EXPECT_EQ(tag.Title(), "");
}
