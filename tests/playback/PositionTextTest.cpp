/*
 * Checks the caption and the visibility that PositionText gives for a position and an artist. From
 * 1000 ms on it is a visible time; below that, -1 included, it is the artist, visible up to five
 * characters.
 */
#include "playback/PositionText.h"

#include <gtest/gtest.h>

namespace orbalon {
namespace {

TEST(PositionText, ShowsMinutesAndSecondsFromOneSecond) {
    struct Case {
        std::int32_t positionMs;
        const char* caption;
    };
    // Parts of a second are cut off, not rounded: 65'432 ms are 65 whole seconds, so 01:05.
    const Case cases[] = {
        {1000, "00:01"},      {65'432, "01:05"},
        {3'725'000, "02:05"}, // one hour, two minutes, five seconds: hours are not shown
        {59'999, "00:59"},    {600'000, "10:00"},
        {INT32_MAX, "31:23"}, // the longest position: 596 h 31 min 23 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.positionMs);
        EXPECT_EQ(PositionText(c.positionMs, "Artist"), (PositionDisplay{c.caption, true}));
    }
}

TEST(PositionText, BelowOneSecondShowsTheArtistWhenItFits) {
    struct Case {
        std::int32_t positionMs;
        const char* artist;
        bool visible;
    };
    const Case cases[] = {
        {999, "ABBA", true},   {-1, "Абвгд", true}, // 5 characters, 10 bytes
        {-1, "Абвгде", false},                      // 6 characters
        {0, "Queen!", false},  {-1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.artist);
        // An artist too long to show is still the caption; only the flag turns false.
        EXPECT_EQ(PositionText(c.positionMs, c.artist), (PositionDisplay{c.artist, c.visible}));
    }
}

} // namespace
} // namespace orbalon
