// The album view's reading over every album of the hostile collection, against the old serial
// reading: odd names, FIFOs and folders where tracks are expected, unreadable and huge files, an
// album of 1,000 tracks.

#include "AlbumComparison.h"
#include "HostileCollection.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(HostileReading, EveryAlbumReadsAsSerially) {
    testing_support::TempDir program;
    hostile::BuildHostileCollection(program);
    EXPECT_GT(album_comparison::ExpectEveryAlbumAsSerial(program / "mp3"), 300);
}
