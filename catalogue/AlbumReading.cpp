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
    SideReading side;
    Tags tags;
    if (reading == TagReading::Parallel) {
        std::jthread beside([&] { side = ReadBesideTags(request, album, !files.empty()); });
        tags = ReadTags(album, files, reading, readTag);
    } else {
        tags = ReadTags(album, files, reading, readTag);
        side = ReadBesideTags(request, album, !files.empty());
    }
    AlbumReading result{
        BuildTrackList(std::move(files), tags), {}, std::move(side.cover), std::move(side.lyrics)};
    result.lines = result.tracks.DisplayLines();
    return result;
}

} // namespace orbalon
