// The album index's and the track list's sorts against the bubble sorts they replaced: every
// ordering case the catalogue's tests know, odd texts, and random lists.

#include "BubbleSorts.h"

#include <gtest/gtest.h>
#include <random>

using namespace orbalon;
using namespace sort_reference;

namespace {

using Texts = std::vector<std::string>;

const std::string kNone(kNoYear);

void ExpectTracksAsBubbleSort(const Texts& numbers, bool withExtensions) {
    TrackList sorted = TracksNumbered(numbers, withExtensions);
    TrackList reference = sorted;
    sorted.SortTracks();
    BubbleSortTracks(reference);
    EXPECT_EQ(sorted.TrackFiles, reference.TrackFiles) << ::testing::PrintToString(numbers);
    EXPECT_EQ(sorted.TrackNumbers, reference.TrackNumbers);
    EXPECT_EQ(sorted.TrackTitles, reference.TrackTitles);
    EXPECT_EQ(sorted.TrackExtensions, reference.TrackExtensions);
}

void ExpectAlbumsAsBubbleSort(const Texts& years) {
    AlbumIndex sorted = AlbumsDated(years);
    AlbumIndex reference = sorted;
    sorted.SortAlbumsByYear();
    BubbleSortAlbumsByYear(reference);
    EXPECT_EQ(sorted.AlbumFolders, reference.AlbumFolders) << ::testing::PrintToString(years);
    EXPECT_EQ(sorted.AlbumYears, reference.AlbumYears);
}

// Number and year texts as tags, file names, folder names and albums.txt give them: equal
// values, leading zeros, no number, hexadecimal, signs, blanks, overflow.
const Texts kOddTexts = {"1",    "2",    "02",          "10",   "0",   "1a", "x",
                         "$3",   "0x1F", "-5",          "+7",   " 3",  "3 ", "12 -",
                         "199x", "",     "99999999999", "2001", "1999"};

Texts RandomTexts(std::mt19937& random, std::size_t count, const Texts& pool) {
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    Texts texts;
    for (std::size_t i = 0; i < count; ++i)
        texts.push_back(pool[pick(random)]);
    return texts;
}

} // namespace

TEST(SortEquivalence, TracksInEveryKnownOrderingCase) {
    const Texts cases[] = {
        {},
        {"7"},
        {"01", "02"},
        {"2", "1a", "02", "x", "1", "$3"},   // odd numbers, equal values in listing order
        {"0", "2", "03", "9"},               // tagged and named tracks together
        {"03", "3", "7", "5", "0", "02"},    // the file name's number over the tag's
        {"5", "5", "5", "5"},                // all equal
        {"9", "8", "7", "6", "5", "4", "3"}, // the reverse
        {"1", "2", "3", "4"},                // already in order
        kOddTexts,
    };
    for (const auto& numbers : cases)
        for (const bool withExtensions : {false, true})
            ExpectTracksAsBubbleSort(numbers, withExtensions);
}

TEST(SortEquivalence, AlbumsInEveryKnownOrderingCase) {
    const Texts cases[] = {
        {},
        {kNone},
        {"1985", kNone, "1980", kNone},                       // dated by year, undated reversed
        {kNone, kNone, kNone, kNone, "2001", "1999", "2001"}, // equal years keep listing order
        {"12 -", "1990 ", "199x", "1991"},                    // years that are no whole number
        {"1980", "1990"},
        {" 1990 =x", "1980 "},
        {"1965", "1970"},
        {kNone, kNone, kNone},
        {"2000", "2000", kNone, "2000", kNone},
        {"1999", kNone, "1700", kNone, kNone, "0", "-3"},
        kOddTexts,
    };
    for (const auto& years : cases)
        ExpectAlbumsAsBubbleSort(years);
}

TEST(SortEquivalence, RandomLists) {
    std::mt19937 random(20261226);
    Texts yearPool = kOddTexts;
    yearPool.insert(yearPool.end(), 6, kNone); // undated albums are common
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int round = 0; round < 300; ++round) {
        const std::size_t count = round < 40 ? static_cast<std::size_t>(round) : length(random);
        ExpectTracksAsBubbleSort(RandomTexts(random, count, kOddTexts), round % 2 == 0);
        ExpectAlbumsAsBubbleSort(RandomTexts(random, count, yearPool));
        if (HasFailure())
            return;
    }
}
