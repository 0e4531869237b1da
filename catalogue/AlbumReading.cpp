#include "catalogue/AlbumReading.h"

#include "catalogue/Cover.h"
#include "catalogue/LyricsFiles.h"

#include <thread>

namespace orbalon {

namespace {

using Tags = std::vector<std::optional<TrackTag>>;

// The cover and the lyrics folder: the reads beside the tags.
struct SideReading {
    AlbumCover cover;
    std::optional<FolderListing> lyrics;
};

SideReading ReadBesideTags(const AlbumRequest& request, const FolderListing& album,
                           bool hasTracks) {
    SideReading side;
    side.cover = ReadAlbumCover(album, request.folder, request.rules, request.coverWidth,
                                request.coverHeight);
    // Lyrics are looked up for tracks only.
    if (hasTracks)
        side.lyrics.emplace(LyricsFolder(request.albumDir, request.textsDir));
    return side;
}

// Under the desktop rules an album folder without a picture shows the one its first track holds.
void TakeEmbeddedCover(const AlbumRequest& request, const FolderListing& album,
                       const TrackList& tracks, AlbumCover& cover) {
    if (request.rules != CollectionRules::Desktop || cover.file || tracks.size() == 0 ||
        !request.embeddedCover)
        return;
    const std::string firstTrack = request.albumDir + tracks.TrackFileName(0);
    cover = ReadAlbumCover(album, request.folder, request.rules, request.coverWidth,
                           request.coverHeight, [&] { return request.embeddedCover(firstTrack); });
}

} // namespace

AlbumReading ReadAlbum(const AlbumRequest& request, TagReading reading,
                       const TrackTagReader& readTag) {
    // A track's own open tells whether it is a file: the listing looks at no entry named like a
    // track, so that on a share the tracks' reads need not wait for a look at each first.
    FolderListing album(request.albumDir, [&request](std::string_view name) {
        return NamedLikeTrack(name, request.rules);
    });
    std::vector<TrackFile> files = ScanTrackFiles(album, request.rules);
    const bool maybeTracks = !files.empty();
    const std::size_t inFlight = reading == TagReading::Parallel ? kMaxTagReadsInFlight : 1;
    SideReading side;
    Tags tags;
    if (reading == TagReading::Parallel) {
        std::jthread beside([&] { side = ReadBesideTags(request, album, maybeTracks); });
        tags = ReadTrackFileTags(album, files, readTag, inFlight);
    } else {
        tags = ReadTrackFileTags(album, files, readTag, inFlight);
        side = ReadBesideTags(request, album, maybeTracks);
    }
    // Every entry named like a track may have turned out to be no file.
    if (files.empty())
        side.lyrics.reset();
    AlbumReading result;
    result.tracks = BuildTrackList(std::move(files), tags, request.rules);
    result.lines = result.tracks.DisplayLines();
    TakeEmbeddedCover(request, album, result.tracks, side.cover);
    result.cover = std::move(side.cover.picture);
    result.coverFile = std::move(side.cover.file);
    result.lyrics = std::move(side.lyrics);
    result.album.emplace(std::move(album));
    return result;
}

} // namespace orbalon
