/*
 * Checks how lyrics are found, decoded and split into lines: from text files in a lyrics folder,
 * from one collection file searched by title, and from .lrc text. The TrackLyrics tests then check
 * which source wins under the classic and the desktop rules. The table cases that need files build
 * a TempDir of their own, so that a file left by one case cannot answer for the next, and each
 * failure message carries the case's name or its files.
 */
#include "catalogue/LyricsFiles.h"
#include "catalogue/LyricsFilesLrc.h"
#include "catalogue/LyricsLookup.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>

using namespace orbalon;
using testing_support::TempDir;

namespace {

using Lines = std::vector<std::string>;

// An empty optional means that no candidate file was found. That differs from an empty list, which
// is what a file without text gives, and the tests below rely on the difference.
std::optional<Lines> LyricsOf(const TempDir& dir, const char* file, const char* number) {
    return LoadLyricsFile(LyricsFileCandidates(dir / "Album/", "Тексты", file, number));
}

} // namespace

// Both .txt names come before either bare name, and in each pair the track's file name comes
// before its number.
TEST(LyricsFiles, CandidatesInOrder) {
    EXPECT_EQ(LyricsFileCandidates("/c/Album/", "Тексты", "01 - Intro", "01"),
              (Lines{"/c/Album/Тексты/01 - Intro.txt", "/c/Album/Тексты/01.txt",
                     "/c/Album/Тексты/01 - Intro", "/c/Album/Тексты/01"}));
}

// Since each file holds its own name, the text that comes back tells which file was read. "01 -
// INTRO" answers for "01 - Intro", so letter case does not matter, while "1.txt" does not answer
// for "01": the number is compared as text, not as a value.
TEST(LyricsFiles, FirstExistingFileWins) {
    struct Case {
        Lines files;       // each holds its own name as text
        const char* shown; // nullptr: none found
    } cases[] = {
        {{"01 - Intro.txt", "01.txt", "01 - Intro", "01"}, "01 - Intro.txt"},
        {{"01.txt", "01 - Intro", "01"}, "01.txt"},
        {{"01 - INTRO", "01"}, "01 - INTRO"},
        {{"01"}, "01"},
        {{"1.txt", "Intro.txt"}, nullptr},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.mkdir("Album/Тексты");
        for (const auto& f : c.files)
            dir.write("Album/Тексты/" + f, f);
        const auto lyrics = LyricsOf(dir, "01 - Intro", "01");
        if (c.shown == nullptr)
            EXPECT_FALSE(lyrics) << ::testing::PrintToString(c.files);
        else
            EXPECT_EQ(lyrics, Lines{c.shown}) << ::testing::PrintToString(c.files);
    }
}

// A blank line in the middle is kept, but the line break that ends the text adds no further line:
// the first case has three breaks and gives three lines. The Windows-1251 bytes are not valid
// UTF-8, as CF would need a continuation byte after it and E5 is none.
TEST(LyricsFiles, TextIsDecodedAndSplit) {
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"UTF-8, CR LF", "Первая строка\r\n\r\nТретья\r\n", {"Первая строка", "", "Третья"}},
        {"Windows-1251, LF", "\xCF\xE5\xF1\xED\xFF\n\xC4\xE0", {"Песня", "Да"}},
        {"UTF-8 with a byte order mark, CR", "\xEF\xBB\xBFРаз\rДва", {"Раз", "Два"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // The folder is written in lower case here while LyricsOf asks for "Тексты", so the
        // folder's name too must be found whatever its letter case.
        dir.write("Album/тексты/01.txt", c.bytes);
        EXPECT_EQ(LyricsOf(dir, "01 - Intro", "01"), c.lines) << c.what;
    }
}

// An entry is one or more title lines, a line starting with *, the lyric, and a line starting with
// @. A title matches when its letters occur within the key's letters, not the other way round: "Я"
// is found in "Я люблю", but "Love me tender" is not found in "Love". Digits and punctuation drop
// out on both sides, so a title made only of them has nothing left to match with.
TEST(LyricsLookup, FiveStates) {
    // Once a title has matched, the search for * runs on past whatever lies between. With Song, @,
    // Other, *, next, @ the key "Song" therefore passes over @ and Other and shows "next".
    struct Case {
        const char* what;
        std::string texts;
        const char* key; // a track list line
        bool matched;
        Lines lines;
    } cases[] = {
        {"letters compared whatever the case, digits and punctuation",
         "Весна, весна!\n*\nстрока 1\n\nстрока 2\n@\n",
         "3.     ВЕСНА-весна (2001)",
         true,
         {"строка 1", "", "строка 2"}},
        {"the first matching entry wins; its further titles are passed over",
         "Other\n*\nno\n@\nSong\nSong two\n*\nyes\n@\nSong\n*\nlater\n@\n",
         "1.     Song",
         true,
         {"yes"}},
        {"a title of digits or punctuation never matches",
         "1999\n*\nno\n@\n--!!--\n*\nno\n@\n",
         "1.     1999 --!!--",
         false,
         {}},
        {"a short title early matches every track it occurs in",
         "Я\n*\nshort\n@\nЯ люблю\n*\nlong\n@\n",
         "2.     Я люблю",
         true,
         {"short"}},
        {"a track whose letters are only part of a longer title does not match",
         "Love me tender\n*\nno\n@\n",
         "1.     Love",
         false,
         {}},
        {"lines inside a lyric that did not match are never compared",
         "Other\n*\nSong\n@\n",
         "1.     Song",
         false,
         {}},
        {"a * line while copying is text; markers are never shown",
         "Song\n*rest ignored\n*\nline\n@rest ignored\n",
         "1.     Song",
         true,
         {"*", "line"}},
        {"an @ line among titles is compared as a title",
         "@Song\n*\nat\n@\n",
         "1.     Song",
         true,
         {"at"}},
        {"a matching entry without * shows the next lyric further down",
         "Song\n@\nOther\n*\nnext\n@\n",
         "1.     Song",
         true,
         {"next"}},
        {"no * at all: matched, nothing to show", "Song\nOther\n", "1.     Song", true, {}},
        {"no closing @: everything to the end",
         "Song\n*\none\ntwo",
         "1.     Song",
         true,
         {"one", "two"}},
        {"Ё is no letter", "Ёлка\n*\nyes\n@\n", "1.     ЛКА", true, {"yes"}},
        {"no lines at all", "", "1.     Song", false, {}},
    };
    for (const auto& c : cases) {
        const LyricsMatch match = LyricsCollection(c.texts).LookupLyrics(c.key);
        // The two results are checked apart because a title can match and still have nothing to
        // show, as when no * line follows it.
        EXPECT_EQ(match.matched, c.matched) << c.what;
        EXPECT_EQ(match.lines, c.lines) << c.what;
    }
}

// The filler takes kMaxLines - 1 lines, which makes Song the last line examined. The * and the
// lyric after it fall outside, so the title matches but no lines come back.
TEST(LyricsLookup, OnlyTheFirst65536LinesAreExamined) {
    std::string texts;
    // The letter x does not occur in "Song", so the filler cannot match by itself.
    for (std::size_t i = 0; i < LyricsCollection::kMaxLines - 1; ++i)
        texts += "x\n";
    const LyricsCollection atTheEdge(texts + "Song\n*\nlyric\n@\n");
    EXPECT_EQ(atTheEdge.Lines().size(), LyricsCollection::kMaxLines);
    EXPECT_EQ(atTheEdge.LookupLyrics("1.     Song").matched, true);
    EXPECT_TRUE(atTheEdge.LookupLyrics("1.     Song").lines.empty());
    // One more filler line pushes the title past the limit, and now not even the match is found.
    EXPECT_FALSE(LyricsCollection(texts + "x\nSong\n*\nlyric\n@\n").LookupLyrics("Song").matched);
}

TEST(LyricsLookup, LoadFromFile) {
    TempDir dir;
    // Windows-1251: "Весна" / "*" / "Капель" / "@".
    const std::string path =
        dir.write("texts.dat", "\xC2\xE5\xF1\xED\xE0\r\n*\r\n\xCA\xE0\xEF\xE5\xEB\xFC\r\n@\r\n");
    // The key is in lower case and the title in the file has a capital, so this passes only if the
    // bytes are decoded before the letters are compared.
    const LyricsMatch match = LyricsCollection::LoadFromFile(path).LookupLyrics("1.     весна");
    EXPECT_TRUE(match.matched);
    EXPECT_EQ(match.lines, Lines{"Капель"});
    // A missing file must behave as a collection without entries, not throw.
    EXPECT_FALSE(LyricsCollection::LoadFromFile(dir / "missing.dat").LookupLyrics("x").matched);
}

// Lines are sorted by their stamps, and equal stamps keep the order of the text, as A and A2 do. A
// line with several stamps is repeated for each: Chorus at 10 and 70 seconds with Verse at 20
// gives Chorus, Verse, Chorus.
TEST(LrcLyrics, StampsAndTagsLeftOut) {
    // An unstamped line travels with the stamped one above it: "after a" follows a, which stands
    // at 5 seconds, and so both land behind b at 3 seconds. "Heading" has no line above it and
    // stays first.
    struct Case {
        const char* what;
        std::string text;
        Lines lines;
    } cases[] = {
        {"stamped lines", "[00:12.00]One\n[00:15.50]Two\n", {"One", "Two"}},
        {"tag lines",
         "[ar:Artist]\n[ti:Song]\n[al:Album]\n[by:me]\n[offset:+250]\n[length: 03:12]\n[#:x]\n"
         "[00:01.00]One",
         {"One"}},
        {"a line sung twice shows twice, in the order sung",
         "[00:10.00][01:10.00]Chorus\n[00:20.00]Verse\n",
         {"Chorus", "Verse", "Chorus"}},
        {"lines out of order", "[00:20]B\n[00:10]A\n[00:10]A2", {"A", "A2", "B"}},
        {"every form of stamp",
         "[1:02]a\n[01:03.5]b\n[01:04:25]c\n[01:05.123]d\n[100:00.00]e",
         {"a", "b", "c", "d", "e"}},
        {"an empty stamped line stays", "[00:01]a\n[00:02]\n[00:03]b", {"a", "", "b"}},
        {"word stamps of the enhanced form",
         "[00:01.00]<00:01.00>Hel<00:01.50>lo <00:02.00>world",
         {"Hello world"}},
        {"brackets that are no stamp or tag are text",
         "[Chorus]\n[00:xx]text\n<b>bold</b> <1:2\n[:x]\n[1a:x]",
         {"[Chorus]", "[00:xx]text", "<b>bold</b> <1:2", "[:x]", "[1a:x]"}},
        {"unstamped lines go with the line before them",
         "Heading\n[00:05]a\nafter a\n[00:03]b",
         {"Heading", "b", "a", "after a"}},
        {"CR LF", "[00:01]a\r\n[00:02]b\r\n", {"a", "b"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LrcLyricsLines(c.text), c.lines) << c.what;
}

// The classic rules know only the lyrics folder. The desktop rules try that folder first, then an
// .lrc file beside the track that bears the track's file name, and last the embedded lyrics.
TEST(TrackLyrics, SourcesInOrderUnderBothRules) {
    enum class Source { None, Folder, Lrc, Embedded };
    struct Case {
        const char* what;
        Lines files; // below the album folder
        std::optional<std::string> embedded;
        Source classic, desktop;
        // True just where neither the folder nor an .lrc file gave lyrics, so a case also fails if
        // the embedded text is fetched without need.
        bool embeddedAsked; // under the desktop rules
    } cases[] = {
        {"every source",
         {"Тексты/01.txt", "01 - Intro.lrc"},
         "embedded",
         Source::Folder,
         Source::Folder,
         false},
        {".lrc before the embedded lyrics",
         {"01 - Intro.lrc"},
         "embedded",
         Source::None,
         Source::Lrc,
         false},
        {".lrc in any letter case",
         {"01 - INTRO.LRC"},
         std::nullopt,
         Source::None,
         Source::Lrc,
         false},
        {"embedded only", {}, "embedded", Source::None, Source::Embedded, true},
        {"embedded but empty", {}, "", Source::None, Source::None, true},
        {"nothing", {}, std::nullopt, Source::None, Source::None, true},
        {".lrc named by the number", {"01.lrc"}, std::nullopt, Source::None, Source::None, true},
        {".lrc in the lyrics folder",
         {"Тексты/01 - Intro.lrc"},
         std::nullopt,
         Source::None,
         Source::None,
         true},
        {"a folder named like the .lrc",
         {"01 - Intro.lrc/"},
         std::nullopt,
         Source::None,
         Source::None,
         true},
    };
    // Every source has a text of its own, so comparing the lines is enough to tell which source
    // was used.
    const std::map<Source, std::optional<Lines>> shown = {
        {Source::None, std::nullopt},
        {Source::Folder, Lines{"из папки"}},
        {Source::Lrc, Lines{"из lrc"}},
        {Source::Embedded, Lines{"встроенные", "строки"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.mkdir("Album/Тексты");
        for (const auto& f : c.files) {
            // A trailing slash asks for a folder. One named "01 - Intro.lrc" must not be taken for
            // a lyrics file, and the search has to go on to the embedded lyrics.
            if (f.ends_with('/'))
                dir.mkdir("Album/" + f);
            else
                dir.write("Album/" + f,
                          f.ends_with(".txt") ? "из папки" : "[ti:x]\n[00:01.00]из lrc");
        }
        for (const auto rules : {CollectionRules::Classic, CollectionRules::Desktop}) {
            const bool classic = rules == CollectionRules::Classic;
            const std::string what = std::string(classic ? "classic: " : "desktop: ") + c.what;
            // Counted anew for each rule set: the classic rules must leave the callback alone, the
            // desktop ones may call it once at the most.
            int asked = 0;
            const std::string albumDir = dir / "Album/";
            const TrackLyricsQuery query{
                rules, albumDir, "Тексты", "01 - Intro", "01", [&] {
                    ++asked;
                    // The word "embedded" is swapped for a text of two lines, which shows that
                    // embedded lyrics are split as well. An empty text is handed over as it is and
                    // must count as no lyrics.
                    return c.embedded
                               ? std::optional<std::string>(
                                     *c.embedded == "embedded" ? "встроенные\nстроки" : *c.embedded)
                               : std::nullopt;
                }};
            const auto lyrics = LoadTrackLyrics(FolderListing(albumDir + "Тексты/"),
                                                FolderListing(albumDir), query);
            EXPECT_EQ(lyrics, shown.at(classic ? c.classic : c.desktop)) << what;
            EXPECT_EQ(asked, !classic && c.embeddedAsked ? 1 : 0) << what;
        }
    }
}

// Every case must end as the same single line. The byte order mark stands in front of the first
// stamp, and neither may show in the result.
TEST(TrackLyrics, LrcTextIsDecoded) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8", "[00:01.00]Песня"},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF[00:01.00]Песня"},
        {"Windows-1251", "[00:01.00]\xCF\xE5\xF1\xED\xFF"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Album/01 - Intro.lrc", c.bytes);
        const std::string albumDir = dir / "Album/";
        // The embedded source is left empty because the .lrc file is found before it would be
        // asked for.
        const TrackLyricsQuery query{
            CollectionRules::Desktop, albumDir, "Тексты", "01 - Intro", "01", {}};
        // The lyrics folder is never created in this test, so its listing is made for a missing
        // folder and the lookup still has to reach the .lrc file.
        EXPECT_EQ(
            LoadTrackLyrics(FolderListing(albumDir + "Тексты/"), FolderListing(albumDir), query),
            Lines{"Песня"})
            << c.what;
    }
}
