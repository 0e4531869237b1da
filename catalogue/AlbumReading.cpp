#include "catalogue/AlbumReading.h"

#include "catalogue/Cover.h"
#include "catalogue/LyricsFiles.h"
#include "util/Parallel.h"

#include <thread>

namespace orbalon {

namespace {

using Tags = std::vector<std::optional<TrackTag>>;

Tags ReadTags(const FolderListing& album, const std::vector<std::string>& files, TagReading reading,
              const TrackTagReader& readTag) {
    Tags tags(files.size());
    const std::size_t inFlight = reading == TagReading::Parallel ? kMaxTagReadsInFlight : 1;
    ForEachIndexInParallel(files.size(), inFlight, [&](std::size_t i) {
        tags[i] = readTag(TrackFilePath(album, files[i]));
    });
    return tags;
}

// The cover and the lyrics folder: the reads beside the tags.
struct SideReading {
    std::optional<CoverPicture> cover;
    std::optional<FolderListing> lyrics;
};

SideReading ReadBesideTags(const AlbumRequest& request, const FolderListing& album,
                           bool hasTracks) {
    SideReading side;
    if (const auto file = FindCoverFile(album, request.folder))
        side.cover = LoadCover(*file, request.coverWidth, request.coverHeight);
    // Lyrics are looked up for tracks only.
    if (hasTracks)
        side.lyrics.emplace(LyricsFolder(request.albumDir, request.textsDir));
    return side;
}

} // namespace

AlbumReading ReadAlbum(const AlbumRequest& request, TagReading reading,
                       const TrackTagReader& readTag) {
    const FolderListing album(request.albumDir);
    std::vector<std::string> files = ScanTrackFiles(album);
    const bool hasTracks = !files.empty();
    AlbumReading result;
    // A large cover decodes longer than the tags take to read: the track list is put in order
    // and its lines made while it still does.
    const auto listTracks = [&] {
        const Tags tags = ReadTags(album, files, reading, readTag);
        result.tracks = BuildTrackList(std::move(files), tags);
        result.lines = result.tracks.DisplayLines();
    };
    SideReading side;
    if (reading == TagReading::Parallel) {
        const std::jthread beside([&] { side = ReadBesideTags(request, album, hasTracks); });
        listTracks();
    } else {
        listTracks();
        side = ReadBesideTags(request, album, hasTracks);
    }
    result.cover = std::move(side.cover);
    result.lyrics = std::move(side.lyrics);
    return result;
}

} // namespace orbalon
