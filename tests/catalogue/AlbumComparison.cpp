/*
 * Reads an album one file after another and checks that ReadAlbum comes to the same result. The
 * serial side opens a track file up to twice and fills a SerialView; the other side goes through
 * ReadAlbum with the same texts folder and cover size, so the two can be compared field by field.
 * The sweep over a collection hands both results for each album to ExpectSameView, which reports
 * differences as gtest failures and returns nothing.
 */
#include "AlbumComparison.h"

#include "catalogue/Cover.h"
#include "catalogue/FolderScan.h"
#include "catalogue/LyricsFiles.h"
#include "metadata/ID3v1.h"
#include "metadata/ID3v2.h"

#include <gtest/gtest.h>

using namespace orbalon;

namespace album_comparison {

namespace {

constexpr int kCoverSide = 230;

void ExpectSamePicture(const std::optional<CoverPicture>& got,
                       const std::optional<CoverPicture>& want) {
    // On a mismatch ASSERT_EQ leaves this helper, so the dereferences below run only when both
    // pictures exist; the caller carries on with its own checks.
    ASSERT_EQ(got.has_value(), want.has_value());
    if (!got)
        return;
    EXPECT_EQ(got->width, want->width);
    EXPECT_EQ(got->height, want->height);
    EXPECT_TRUE(got->rgb == want->rgb);
}

} // namespace

std::optional<TrackTag> ReadWithTwoOpens(const std::string& path) {
    TID3v2 id3v2;
    id3v2.LoadFromFile(path);
    // A found ID3v2 tag wins outright, even with an empty title, and the ID3v1 reader then never
    // opens the file.
    if (id3v2.TagFound)
        return TrackTag{id3v2.TrackNo, id3v2.TitleText};
    Tmp3Tag id3v1;
    try {
        id3v1.LoadFromFile(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (!id3v1.TagPresent())
        return std::nullopt;
    return TrackTag{id3v1.Track(), id3v1.Title()};
}

SerialView ReadSerially(const std::string& albumDir, const std::string& folder,
                        const TrackTagReader& readTag) {
    const FolderListing album(albumDir);
    const auto coverFile = FindCoverFile(album, folder);
    return {BuildTrackList(album, readTag),
            coverFile ? LoadCover(*coverFile, kCoverSide, kCoverSide) : std::nullopt};
}

AlbumReading Read(const std::string& albumDir, const std::string& folder, TagReading reading,
                  const TrackTagReader& readTag) {
    return ReadAlbum({albumDir, folder, kTextsDir, kCoverSide, kCoverSide}, reading, readTag);
}

void ExpectSameView(const AlbumReading& got, const SerialView& want, const std::string& albumDir) {
    EXPECT_EQ(got.tracks.TrackFiles, want.tracks.TrackFiles);
    EXPECT_EQ(got.tracks.TrackNumbers, want.tracks.TrackNumbers);
    EXPECT_EQ(got.tracks.TrackTitles, want.tracks.TrackTitles);
    EXPECT_EQ(got.lines, want.tracks.DisplayLines());
    ExpectSamePicture(got.cover, want.cover);
    // Lyrics must be present exactly when the album has tracks. The assertion also guards the
    // dereference of got.lyrics in the loop.
    ASSERT_EQ(got.lyrics.has_value(), want.tracks.size() > 0);
    for (std::size_t i = 0; i < want.tracks.size(); ++i) {
        const auto candidates = LyricsFileCandidates(albumDir, kTextsDir, want.tracks.TrackFiles[i],
                                                     want.tracks.TrackNumbers[i]);
        EXPECT_EQ(LoadLyricsFile(*got.lyrics, candidates), LoadLyricsFile(candidates))
            << want.tracks.TrackFiles[i];
    }
}

int ExpectEveryAlbumAsSerial(const std::string& root) {
    int albums = 0;
    for (const auto& artist : SubFolders(root)) {
        const std::string albumsDir = root + "/" + artist + "/" + kMusicDir;
        for (const auto& folder : SubFolders(albumsDir)) {
            SCOPED_TRACE(artist + " / " + folder);
            const std::string albumDir = albumsDir + "/" + folder + "/";
            // One serial reading is the reference for both modes.
            const SerialView serial = ReadSerially(albumDir, folder, ReadWithTwoOpens);
            for (const TagReading reading : {TagReading::Parallel, TagReading::OneByOne})
                ExpectSameView(Read(albumDir, folder, reading), serial, albumDir);
            ++albums;
        }
    }
    // The count lets a caller notice a root without albums, for which the loops compare nothing
    // and report no failure.
    return albums;
}

} // namespace album_comparison
